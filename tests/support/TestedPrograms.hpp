#pragma once

namespace dovede::testing {

// The programs the tests start as processes, as built in this build folder.
const char* devServerProgram();
const char* syncDriverProgram();
const char* eventLogScalerProgram();
const char* agentReportProgram();

}  // namespace dovede::testing
