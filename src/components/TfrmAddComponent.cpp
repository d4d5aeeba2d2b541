/*
 * Dialog that collects a component number and name, in add mode by default or in edit mode once
 * SetEditMode locks the number. The add button checks both fields with
 * component::checkComponentInput and either shows the problem or accepts. setVisible, changeEvent
 * and showEvent work together so the number field gets focus with the caret after any prefilled
 * text instead of the text selected. The caret is placed at once on showing, and again on the
 * first activation if the window was not yet active; m_caretPending tracks that.
 */
#include "components/TfrmAddComponent.h"

#include "components/ComponentInput.h"
#include "ui/DialogRules.h"
#include "ui/FormProblemBox.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAddComponent::TfrmAddComponent(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Add component"));
    // A fixed-size dialog with only a title and close button, no minimize or maximize.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Label1 = new QLabel(QStringLiteral("Component number:"), GroupBox1);
    Label1->setObjectName(QStringLiteral("Label1"));
    edtCompNr = new QLineEdit(GroupBox1);
    edtCompNr->setObjectName(QStringLiteral("edtCompNr"));
    Label2 = new QLabel(QStringLiteral("Component name:"), GroupBox1);
    Label2->setObjectName(QStringLiteral("Label2"));
    edtCompName = new QLineEdit(GroupBox1);
    edtCompName->setObjectName(QStringLiteral("edtCompName"));
    Label1->setBuddy(edtCompNr);
    Label2->setBuddy(edtCompName);

    auto* fields = new QGridLayout(GroupBox1);
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(edtCompNr, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(edtCompName, 1, 1);
    edtCompName->setMinimumWidth(220);

    btnAdd = new QPushButton(QStringLiteral("Add component"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    Button1 = new QPushButton(QStringLiteral("Cancel"), this);
    Button1->setObjectName(QStringLiteral("Button1"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAdd);
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    // SetFixedSize keeps the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnAdd, &QPushButton::clicked, this, &TfrmAddComponent::btnAddClick);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    ui::applyDialogRules(this, btnAdd);
}

void TfrmAddComponent::SetEditMode() {
    edtCompNr->setEnabled(false);
    // The caption doubles as the mode: btnAddClick hands windowTitle() to checkComponentInput.
    setWindowTitle(component::kEditCaption);
    btnAdd->setText(component::kEditCaption);
}

void TfrmAddComponent::setVisible(bool visible) {
    // Set before the base call, so an activation change raised while showing already finds the
    // flag.
    if (visible)
        m_caretPending = true;
    QDialog::setVisible(visible);
    // QDialog hands the focus to the number field as if by Tab, which selects the whole
    // text, so that the first key typed would replace the parent's number.
    if (visible) {
        placeCaretAfterNumber();
        // If the window is already active the caret is in place; otherwise the flag stays set and
        // changeEvent repeats the placement when activation arrives.
        m_caretPending = !isActiveWindow();
    }
}

void TfrmAddComponent::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // On a desktop the window manager activates the dialog later, and the focus comes back.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_caretPending) {
        // Cleared first, so later reactivations leave the user's own caret and selection alone.
        m_caretPending = false;
        placeCaretAfterNumber();
    }
}

void TfrmAddComponent::placeCaretAfterNumber() {
    // For a prefilled "601." the selection is dropped and the caret goes to position 4, after the
    // full stop.
    edtCompNr->deselect();
    edtCompNr->setCursorPosition(edtCompNr->text().size());
}

void TfrmAddComponent::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // In edit mode the number field is disabled and cannot take focus, so the name field gets it.
    if (edtCompNr->isEnabled())
        edtCompNr->setFocus();
    else
        edtCompName->setFocus();
}

void TfrmAddComponent::btnAddClick() {
    // Only a nullopt result accepts; on a problem the dialog stays open so the user can correct
    // the fields.
    if (const std::optional<FormProblem> problem =
            component::checkComponentInput(windowTitle(), edtCompNr->text(), edtCompName->text()))
        ui::showProblem(this, *problem);
    else
        accept();
}
