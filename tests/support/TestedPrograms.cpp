#include "support/TestedPrograms.hpp"

namespace dovede::testing {

// The build folder's paths are compiled into this one file alone (as the fixtures' folder
// is into FixturePath.cpp): the test sources that start a program then carry no
// definition of their own, so they compile in batches and a compiler cache shares their
// objects between checkouts.
const char* devServerProgram() { return DOVEDE_DEV_SERVER; }
const char* syncDriverProgram() { return DOVEDE_SYNC_DRIVER; }
const char* eventLogScalerProgram() { return DOVEDE_EVENT_LOG_SCALER; }
const char* agentReportProgram() { return DOVEDE_AGENT_REPORT; }

}  // namespace dovede::testing
