#pragma once

#include <QString>

// The first thing wrong with a form the user filled in, as a check without widgets finds
// it: the message, the control that gets the focus (its objectName; empty for none), what
// becomes of that control's text first, and whether the message is an error (a text that
// does not convert) rather than a refusal. ui::showProblem puts it on the dialog.
struct FormProblem {
    enum class Fix { Keep, Clear, SetToday };
    QString message = {};
    QString field = {};
    Fix fix = Fix::Keep;
    bool error = false;
};
