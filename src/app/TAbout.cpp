/*
 * Builds the About box: a fixed-size, always-on-top dialog that deletes itself on close, lays out
 * the program text and two clickable labels, centres itself on its owner's screen and shows itself
 * from the constructor. Clicks on the two link labels are caught by the dialog's event filter,
 * which opens the home page or a mail to the support address from the settings. The OK button
 * closes the dialog.
 */
#include "app/TAbout.h"

#include "app/ShellLinks.h"
#include "ui/DialogRules.h"

#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// Looks like a link, blue with a hand cursor, but has no click handling of its own; the dialog's
// event filter handles its clicks.
QLabel* makeLink(const QString& name, const QString& text, QWidget* parent) {
    QLabel* label = makeLabel(name, text, parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(palette);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

TAbout::TAbout(const QString& vesselName, const Settings& settings, QWidget* owner)
    : QDialog(owner), m_settings(settings) {
    // Deleted when closed, together with its child widgets.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quorvel"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(381, 261);

    GroupBox2 = new QGroupBox(QStringLiteral("Program info:"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    Label1 = makeLabel(QStringLiteral("Label1"),
                       QStringLiteral("Quorvel v4.0, planned maintenance for ships,"), GroupBox2);
    Label5 = makeLabel(QStringLiteral("Label5"),
                       QStringLiteral("by Quorvel Software. Read more about the"), GroupBox2);
    Label3 = makeLabel(QStringLiteral("Label3"), QStringLiteral("program on"), GroupBox2);
    // Shows the same home page that a click on it opens.
    Label4 = makeLink(QStringLiteral("Label4"), m_settings.homePage(), GroupBox2);
    Label6 = makeLabel(QStringLiteral("Label6"), QStringLiteral("."), GroupBox2);
    Label11 = makeLink(QStringLiteral("Label11"), QStringLiteral("Support email"), GroupBox2);

    auto* linkLine = new QHBoxLayout;
    linkLine->setSpacing(4);
    linkLine->addWidget(Label3);
    linkLine->addWidget(Label4);
    linkLine->addWidget(Label6);
    linkLine->addStretch();
    auto* programLines = new QVBoxLayout(GroupBox2);
    programLines->addWidget(Label1);
    programLines->addWidget(Label5);
    programLines->addLayout(linkLine);
    programLines->addWidget(Label11);

    GroupBox1 = new QGroupBox(QStringLiteral("Installation:"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    Label7 = makeLabel(QStringLiteral("Label7"), QString(), GroupBox1);
    // Without a vessel name, the installation box holds an empty label.
    if (!vesselName.isEmpty())
        Label7->setText(QStringLiteral("Vessel name: ") + vesselName);
    auto* vesselLine = new QVBoxLayout(GroupBox1);
    vesselLine->addWidget(Label7);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto* buttonLine = new QHBoxLayout;
    buttonLine->addStretch();
    buttonLine->addWidget(Button1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox2);
    layout->addWidget(GroupBox1);
    layout->addStretch();
    layout->addLayout(buttonLine);

    // Without these filters, clicks on the two link labels would do nothing.
    Label4->installEventFilter(this);
    Label11->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, &QDialog::close);

    ui::applyDialogRules(this, Button1);
    // Centred by moving the dialog's centre onto the centre of the available area. On a 1920 by
    // 1040 area that puts the top-left near (769, 389). With no owner, the primary screen is used.
    if (QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
}

bool TAbout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Label4)
            shell::openHomePage(m_settings);
        else if (watched == Label11)
            shell::openSupportEmail(m_settings);
    }
    // The event is never consumed: it goes on to the labels as usual.
    return QDialog::eventFilter(watched, event);
}
