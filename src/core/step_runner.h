#pragma once
// How the core runs a file step that may fail. The core never asks the user
// anything: whoever calls it decides what a failure comes to (the window tells
// the user, offers a repair and retries; start-up checks and tests try once).

#include "store/file_access.h"
#include "store/settings_file.h"

#include <QStringList>

#include <functional>
#include <optional>

// Whose folder a step touches: a colleague's can be repaired in the member
// dialog, the own one only in the own-settings dialog.
enum class Scope { Member, Own };
enum class StepKind { Read, Write };

struct [[nodiscard]] TrapResult {
    FileStatus status;   // of the last attempt
    bool gaveUp = false;   // the user chose not to retry
    bool ok() const { return status.ok(); }
};

// What the user chose to mend a folder that is not there: a new own entry
// or a colleague's. Not applied by whoever asked: it is handed back, and the
// step is tried again once it is applied.
struct Repair {
    std::optional<OwnEntry> own;
    std::vector<MemberEntry> members;   // in the order chosen
};
// Applies a repair; the memo files that could not be carried over to a new
// own folder, to be told.
using ApplyRepair = std::function<QStringList(const Repair&)>;

class StepRunner {
public:
    virtual ~StepRunner() = default;
    // Runs the step until it succeeds, is passed over or is given up; a
    // repair the user chooses meanwhile is applied by the runner's own means.
    virtual TrapResult run(const std::function<FileStatus()>& step, Scope scope, StepKind kind) = 0;
    // The same, a repair handed to `apply` between the tries: the core runs
    // its steps so, and changes its settings itself, never from a dialog
    // while one of its steps is under way.
    virtual TrapResult runRepairing(const std::function<FileStatus()>& step, Scope scope, StepKind kind,
                                    const ApplyRepair&)
    {
        return run(step, scope, kind);
    }
    // A read a command cannot go on without: tried until it succeeds or the
    // user gives up; true when it succeeded.
    virtual bool readOrGiveUp(const std::function<FileStatus()>& read, Scope scope)
    {
        return run(read, scope, StepKind::Read).ok();
    }
};

// Runs each step once; a failure is given up at once.
class TryOnce final : public StepRunner {
public:
    TrapResult run(const std::function<FileStatus()>& step, Scope, StepKind) override
    {
        TrapResult r{step(), false};
        r.gaveUp = !r.ok();
        return r;
    }
};
