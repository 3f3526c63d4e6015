// One job's verification: the run played again in a fresh blazewick-verify child, its verdict
// turned into what the store keeps.
#include <nlohmann/json.hpp>

#include "board/verify/verify_child.h"
#include "board/work/verifier_loop.h"

// Every job gets the default ChildLimits. The store is not touched here: RunVerifierLoop tests
// `retry` first and leaves such a job queued, so the rest of the result counts only when `retry`
// is false.
JobResult VerifyJob(const std::string& verify_program, const std::string& bytes) {
    const VerifyOutcome outcome = VerifyInChild(verify_program, bytes, ChildLimits{});
    JobResult result;
    result.accepted = outcome.accepted;
    result.retry = outcome.retry;
    result.reason = outcome.reason;
    // Copied for a refused run too, so they mean a verified result only together with `accepted`.
    result.score = outcome.score;
    result.level = outcome.level;
    result.frames = outcome.frames;
    // A refused run keeps JobResult's own initial `figures`, even if it was played in part.
    if (outcome.accepted) {
        const RunFigures& f = outcome.figures;
        result.figures = nlohmann::json{{"key_changes_per_second", f.key_changes_per_second},
                                        {"shortest_press_frames", f.shortest_press_frames},
                                        {"exact_reaction_share", f.exact_reaction_share},
                                        {"longest_busy_frames", f.longest_busy_frames}}
                             .dump();
    }
    return result;
}
