#include "app/TMainForm.h"
#include "users/CommandMark.h"

// The group of every guarded command of the main window, its tree and its tabs, found by
// object name; the role table decides who may use each group. Commands without a row
// change nothing (Exit, the About items). Kept one row a line, out of the formatter's reach.

namespace {

struct CommandGroupRow {
    const char* name;
    users::CommandGroup group;
};

} // namespace

void TMainForm::markCommands() {
    using enum users::CommandGroup;
    static const CommandGroupRow rows[] = {
        // clang-format off
        // Menu and tool-bar commands.
        {"actCreateBackup", Look},          {"actRestoreBackup", Manage},     {"actSendData", Look},
        {"actUsers", Manage},
        {"actReports", Look},               {"actExpiredSearch", Look},       {"actSupplierList", Look},
        {"actTodaysExpiredJobs", Look},     {"actJobsDueSoon", Look},         {"actExpandAll", Look},
        {"actChangeLog", Look},             {"actPostponedJobs", Look},       {"actSignHistory", Approve},
        {"actCollapseAll", Look},           {"actComponentList", Look},       {"actNewSupplier", Look},
        {"actRunningHourMainList", Look},   {"actUpdateRunningHourMainList", Record},
        {"actNewMainComponent", Edit},      {"actNewSubComponent", Edit},     {"actSubComponentInfo", Edit},
        {"actNewSparePart", Edit},          {"actNewJobSpecification", Edit}, {"actSettings", Edit},
        {"actNewServiceReport", Record},    {"actSignOutJob", Record},
        {"actAddMainComponent", Edit},      {"actAddSubComponent", Edit},     {"actEditComponent", Edit},
        {"actDeleteComponent", Manage},
        {"SpeedButton6", Look},             {"SpeedButton2", Look},           {"SpeedButton3", Look},
        {"SpeedButton1", Look},             {"SpeedButton4", Look},           {"SpeedButton5", Look},
        // The tree's buttons; Add.. opens the menu of the two add commands.
        {"SpeedButton7", Edit},             {"SpeedButton8", Edit},           {"SpeedButton9", Manage},
        // The tabs' buttons.
        {"btnEditSpecification", Edit},
        {"btnAddJob", Edit},                {"btnEditJob", Edit},             {"btnDeleteJob", Manage},
        {"btnSignOut", Record},             {"btnPostponeJob", Approve},      {"actPostponeJob", Approve},
        {"btnHistoryMoreInfo", Look},       {"btnHistoryEdit", Edit},         {"btnHistoryDelete", Manage},
        {"btnAddServiceReport", Record},    {"btnSignHistory", Approve},
        {"btnAddSparePart", Edit},          {"btnEditSparePart", Edit},       {"btnDeleteSparePart", Edit},
        {"btnSparePartMoreInfo", Look},
        // clang-format on
    };
    for (const CommandGroupRow& row : rows) {
        QObject* command = findChild<QObject*>(QLatin1String(row.name));
        Q_ASSERT_X(command, "markCommands", row.name);
        if (command)
            users::markCommand(command, row.group);
    }
}
