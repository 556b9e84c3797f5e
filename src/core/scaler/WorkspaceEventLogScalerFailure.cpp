/*
 * Turns the scaler's outcomes into text for people: its own failures, the errors it wraps and the
 * report of a finished run. A failure holds one of several alternatives, and std::visit picks the
 * sentence that belongs to it. Error sits one level up and hands over to whatever it wraps, so a
 * Failure keeps its wording when it travels inside an Error. The report becomes plain lines of
 * name and value.
 */
#include "core/json/Iso8601.hpp"
#include "core/scaler/WorkspaceEventLogScaler.hpp"

namespace dovede::WorkspaceEventLogScaler {

// The visitor needs an overload for each kind of failure, so a kind added to the variant without a
// sentence here stops the build.
std::string Failure::errorDescription() const {
    struct Describe {
        std::string operator()(const MultiplierOutOfRange& f) const {
            return "multiplier must be at least 1, got " + std::to_string(f.multiplier) + ".";
        }
        std::string operator()(const RespreadDaysOutOfRange& f) const {
            return "respread window must be at least 1 day, got " + std::to_string(f.days) + ".";
        }
        std::string operator()(const SourceMissing& f) const { return "no event log at " + f.path + "."; }
        // The detail ends the sentence, so it must bring its own full stop, as the details built
        // by `scale` and `verifyReplicas` do.
        std::string operator()(const SourceNotAnEventLog& f) const {
            return "source is not a workspace event log: " + f.detail;
        }
        std::string operator()(const UnsupportedSchemaVersion& f) const {
            return "source schema version " + std::to_string(f.version) +
                   " is not one the production reader passes through unchanged; open it in the app first so it "
                   "migrates.";
        }
        std::string operator()(const OutputExists& f) const {
            return "refusing to overwrite " + f.path + "; choose a path that does not exist.";
        }
        std::string operator()(const OutputIsSource& f) const {
            return "refusing to write the output back onto the source at " + f.path + ".";
        }
        std::string operator()(const OutputInsideRepository& f) const {
            return "refusing to write " + f.path +
                   " inside a checkout; scaled logs derive from private workspaces and must not be committed. Use a "
                   "directory outside the repository, or a .measure/ directory, which the repository ignores.";
        }
        std::string operator()(const ReplicaDiverged& f) const {
            return "replica " + std::to_string(f.replica) + " does not fold to the source's shape: " + f.detail;
        }
        std::string operator()(const OutputUnreadable& f) const {
            return "the written output did not load through the production reader: " + f.detail;
        }
    };
    return std::visit(Describe{}, value);
}

std::string Error::errorDescription() const {
    struct Describe {
        std::string operator()(const Failure& f) const { return f.errorDescription(); }
        std::string operator()(const WorkspaceEventLogError& e) const { return e.errorDescription(); }
        // Already carries finished text, which goes out unchanged; the other two build theirs on
        // demand.
        std::string operator()(const PassedOnError& e) const { return e.description; }
    };
    return std::visit(Describe{}, value);
}

std::string describe(const Report& report) {
    std::string out;
    // Appends to `out` by reference, so the order of the calls is the order of the printed lines.
    // A multiplier of 3 gives `multiplier: 3` and a line break.
    auto line = [&](std::string_view name, const std::string& value) {
        out += name;
        out += ": ";
        out += value;
        out += '\n';
    };
    line("source events", std::to_string(report.sourceEventCount));
    line("output events", std::to_string(report.outputEventCount));
    line("multiplier", std::to_string(report.multiplier));
    line("identifier slots", std::to_string(report.identifierSlots));
    line("distinct identifiers", std::to_string(report.distinctIdentifiers));
    // Both ends are needed for this line; without them it is left out, so the number of lines is
    // not fixed.
    if (report.respreadWindowStart && report.respreadWindowEnd) {
        line("respread window", iso8601::format(*report.respreadWindowStart) + " to " +
                                    iso8601::format(*report.respreadWindowEnd));
    }
    line("output bytes", std::to_string(report.outputBytes));
    return out;
}

}  // namespace dovede::WorkspaceEventLogScaler
