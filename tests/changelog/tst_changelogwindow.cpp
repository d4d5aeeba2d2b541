// The change log window: its filter fields against a small journal, bad filters told and the
// list kept, a line opened by Return, Enter or a double click, the printed log of the lines
// shown, and the Show menu's entry that keeps one window open.
#include "MessageBoxRecorder.h"
#include "ModalDriver.h"
#include "RegisterBuilder.h"
#include "TestEnvironment.h"
#include "WindowControls.h"
#include "app/TMainForm.h"
#include "changelog/ChangeLogModel.h"
#include "changelog/FilterCheck.h"
#include "changelog/TChangeLogFrm.h"
#include "data/Settings.h"
#include "data/Sql.h"
#include "users/CommandMark.h"
#include "users/Session.h"
#include "users/UserStore.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace changelog;

// Registering RecordKind lets it be a column type of the data-driven filters test.
Q_DECLARE_METATYPE(changelog::RecordKind)

namespace {

// The pinned day; the window's default range is the month that ends on it.
const QDate kToday(2027, 3, 1);

// A journal of other days' work: a removed user's job in January, then February's changes
// by Kari and Ola, who are users of the register.
struct LogRegister {
    LogRegister() {
        QVERIFY(users::addUser(t.db(), "Kari", users::Role::ChiefEngineer, "Maskinrom 7").ok());
        QVERIFY(users::addUser(t.db(), "Ola", users::Role::Engineer, "Smøreolje 42").ok());
        // start is taken after both users are added, so their user events fall outside shownKeys.
        start = t.value("SELECT max(Seq) FROM Endringslogg").toLongLong();
        // Per is never added as a user, so this row stands for a removed user's work that the
        // journal still holds.
        row(QDate(2027, 1, 10), "Per", "Jobber", "7",
            R"({"Jobbordre":"Old","UNDERCOMPN":"602.1"})");
        row(QDate(2027, 2, 1), "Kari", "HovedComp", "601", R"({"CompNr":601,"Navnet":"Motor"})");
        row(QDate(2027, 2, 2), "Ola", "UnderComp", "601.1", R"({"UnderKompNr":"601.1"})");
        row(QDate(2027, 2, 3), "Kari", "Jobber", "8",
            R"({"Jobbordre":"Skift filter","UNDERCOMPN":"601.1"})");
    }
    void row(const QDate& day, const QString& user, const QString& table, const QString& key,
             const QString& after) {
        // The moment is the local noon of the day, kept as UTC ISO text with milliseconds.
        t.insert("Endringslogg", {"At", "UserName", "TxId", "TableName", "RowKey", "Op", "After"},
                 {QDateTime(day, QTime(12, 0)).toUTC().toString(Qt::ISODateWithMs), user, 1, table,
                  key, "insert", after});
    }

    TestDatabase t;
    qint64 start = 0; // the fixture's rows come after this one
};

// Found by object name "LogView" among the window's children.
QTableView* logOf(QWidget* window) {
    return child<QTableView>(window, "LogView");
}

// The record keys of the lines shown that the fixture wrote, top down.
QStringList shownKeys(QWidget* window, qint64 after) {
    // If the model is not a ChangeLogModel the cast yields null and the loop gives an empty list.
    const auto* model = qobject_cast<const ChangeLogModel*>(logOf(window)->model());
    QStringList keys;
    for (int row = 0; model && row < model->rowCount(); ++row)
        if (model->entry(row).seq > after)
            keys << model->entry(row).key;
    return keys;
}

// Display text of every column of one row: time, user and description, left to right.
QStringList lineTexts(QTableView* view, int row) {
    QStringList texts;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        texts << view->model()->index(row, column).data().toString();
    return texts;
}

// Entries missing from texts become empty strings through value(); the kind is chosen by the item
// data int(kind).
void typeFilter(QWidget* window, const QStringList& texts, RecordKind kind) {
    child<QLineEdit>(window, "edtFrom")->setText(texts.value(0));
    child<QLineEdit>(window, "edtTo")->setText(texts.value(1));
    child<QComboBox>(window, "cbUser")->setEditText(texts.value(2));
    child<QLineEdit>(window, "edtComponent")->setText(texts.value(3));
    auto* kinds = child<QComboBox>(window, "cbKind");
    kinds->setCurrentIndex(kinds->findData(int(kind)));
}

// The pdftotext tool writes the text to stdout ("-"), laid out as on the page; after a wait of at
// most 20 s any failure gives a fixed text, so the checks that look for content fail and print it.
QString pdfText(const QString& pdf) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", pdf, "-"});
    if (!pdftotext.waitForFinished(20000) || pdftotext.exitCode() != 0)
        return "pdftotext failed";
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// The default range, 01.02.2027 to 01.03.2027, leaves out Per's January row 7.
const QStringList kFebruary = {"8", "601.1", "601"};

} // namespace

class TestChangeLogWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinTestEnvironment(kToday); }

    void menuOpensOneWindowOnTheLastMonth() {
        LogRegister reg;
        {
            // Settings are read from the register's data folder.
            const Settings settings(reg.t.folder());
            // The register has users, so its commands open only to someone signed in.
            auto session = std::make_unique<users::Session>(reg.t.data());
            QVERIFY(session->signIn("Ola", "Smøreolje 42").status.ok());
            TMainForm main(reg.t.data(), settings, std::move(session));
            QAction* command = action(&main, "actChangeLog");
            QCOMPARE(command->text(), QString("Change log.."));
            // The command belongs to the Look group.
            QVERIFY(users::markedCommand(command) == users::CommandGroup::Look);
            QMenu* show = nullptr;
            for (QAction* menu : main.menuBar()->actions())
                if (menu->text() == "Show")
                    show = menu->menu();
            QVERIFY(show && show->actions().contains(command));

            command->trigger();
            // A second trigger while the window is open adds no second one.
            command->trigger();
            const QList<TChangeLogFrm*> open = main.findChildren<TChangeLogFrm*>();
            QCOMPARE(open.size(), 1);
            TChangeLogFrm* window = open.first();
            QVERIFY(window->isVisible() && !window->isModal());
            // The default range runs from one month before kToday to kToday itself.
            QCOMPARE(child<QLineEdit>(window, "edtFrom")->text(), QString("01.02.2027"));
            QCOMPARE(child<QLineEdit>(window, "edtTo")->text(), QString("01.03.2027"));
            QCOMPARE(shownKeys(window, reg.start), kFebruary);
            QCOMPARE(
                lineTexts(logOf(window), 0),
                QStringList({"03.02.2027 12:00", "Kari", "Job 'Skift filter' on 601.1: added"}));
            QCOMPARE(child<QLabel>(window, "lblCount")->text(), QString("3 changes"));
            // Once used, the user box offers the users and a removed user's name, kept in the
            // journal.
            auto* users = child<QComboBox>(window, "cbUser");
            QFocusEvent focusIn(QEvent::FocusIn);
            QApplication::sendEvent(users, &focusIn);
            QStringList names;
            for (int i = 0; i < users->count(); ++i)
                names << users->itemText(i);
            // The names include Per, who is no longer a user but still appears in the journal; the
            // typed text stays empty, so the filter is not changed.
            QCOMPARE(names, QStringList({"Kari", "Ola", "Per"}));
            QCOMPARE(users->currentText(), QString());

            // Closed, the next use opens a new one.
            window->close();
            command->trigger();
            // A closed window may still be found among the children, so only visible ones are
            // counted.
            const QList<TChangeLogFrm*> visible = [&] {
                QList<TChangeLogFrm*> shown;
                for (TChangeLogFrm* w : main.findChildren<TChangeLogFrm*>())
                    if (w->isVisible())
                        shown << w;
                return shown;
            }();
            QCOMPARE(visible.size(), 1);
            // The new window is another object, not the closed one shown again.
            QVERIFY(visible.first() != window);
        }
    }

    void filters_data() {
        QTest::addColumn<QStringList>("texts"); // from, to, user, component
        QTest::addColumn<RecordKind>("kind");
        QTest::addColumn<QStringList>("keys"); // shown, newest first
        QTest::addColumn<QString>("message");  // the problem told; empty for none
        QTest::addColumn<QString>("focus");    // the field it puts the focus on
        const RecordKind any = RecordKind::Any;
        const QString none;
        // Two empty date boxes set no limit, so Per's January row 7 is also shown.
        QTest::newRow("open days")
            << QStringList{"", ""} << any << QStringList{"8", "601.1", "601", "7"} << none << none;
        QTest::newRow("one day, both ends kept") << QStringList{"02.02.2027", "02.02.2027"} << any
                                                 << QStringList{"601.1"} << none << none;
        QTest::newRow("user in other case")
            << QStringList{"", "", "kari"} << any << QStringList{"8", "601"} << none << none;
        // Per is not a user, yet his name is accepted because the journal holds it.
        QTest::newRow("a removed user")
            << QStringList{"", "", "Per"} << any << QStringList{"7"} << none << none;
        // The blanks around " 601.1 " are dropped before the number is checked.
        QTest::newRow("a component and below it") << QStringList{"", "", "", " 601.1 "} << any
                                                  << QStringList{"8", "601.1"} << none << none;
        QTest::newRow("jobs") << QStringList{"", ""} << RecordKind::Jobs << QStringList{"8", "7"}
                              << none << none;
        // A valid filter with no matches empties the list, and the count label says so.
        QTest::newRow("a known user without changes: no lines")
            << QStringList{"", "", "Ola"} << RecordKind::Jobs << QStringList{} << none << none;

        // A bad filter is told, and the lines shown stay those of the last good one.
        QTest::newRow("first day after the last")
            << QStringList{"03.02.2027", "02.02.2027"} << any << kFebruary
            << "The first day, 03.02.2027, is after the last day, 02.02.2027."
            << "edtFrom";
        // ISO form is refused in a date box, and the focus goes to that box.
        QTest::newRow("not a date")
            << QStringList{"01.02.2027", "2027-02-28"} << any << kFebruary
            << "\"2027-02-28\" is not a date. Type a date such as 01.03.2027, or leave the box"
               " empty."
            << "edtTo";
        // Pål is neither a user nor in the journal, unlike Per, so he is refused.
        QTest::newRow("an unknown user") << QStringList{"", "", "Pål"} << any << kFebruary
                                         << "No user named \"Pål\" is known to this register."
                                         << "cbUser";
        const QString noNumber = "\"%1\" is not a component number. Type a number such as 601 or"
                                 " 601.1, or leave the box empty.";
        // Double dot, trailing dot, inner blank, letters and a leading dot are each refused, with
        // the focus on edtComponent and the February list kept.
        for (const char* number : {"601..1", "601.", "6 01", "Pump", ".1"})
            QTest::addRow("component %s", number)
                << QStringList{"", "", "", number} << any << kFebruary << noNumber.arg(number)
                << "edtComponent";
    }

    void filters() {
        QFETCH(QStringList, texts);
        QFETCH(RecordKind, kind);
        QFETCH(QStringList, keys);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        LogRegister reg;
        QWidget owner;
        TChangeLogFrm window(reg.t.data(), &owner);
        // The window lives on the stack, so it must not delete itself if closed.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        // A first read with the default fields sets the last good filter, kFebruary, that bad
        // filters must leave in place.
        window.ShowClick();
        QCOMPARE(shownKeys(&window, reg.start), kFebruary);

        // Records the message boxes from here on; at most one message is expected.
        MessageBoxRecorder boxes;
        typeFilter(&window, texts, kind);
        window.ShowClick();
        QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(shownKeys(&window, reg.start), keys);
        if (!focus.isEmpty())
            QCOMPARE(window.focusWidget()->objectName(), focus);
        // An empty result also changes the count label, not just the list.
        if (keys.isEmpty())
            QCOMPARE(child<QLabel>(&window, "lblCount")->text(),
                     QString("No changes match the filter."));
    }

    void detailsOfAnUpdate_data() {
        QTest::addColumn<int>("how");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        // 0 stands for a double click instead of a key.
        QTest::newRow("double click") << 0;
    }

    void detailsOfAnUpdate() {
        QFETCH(int, how);
        TestDatabase t;
        RegisterBuilder(t).main(601, "Engine").sub("601.1", "601", "Pump");
        RegisterBuilder(t).calendarJob("601.1", "Skift filter", "2027-02-01", 1, "M");
        QVERIFY(sql::run(t.db(), "UPDATE Jobber SET ForfDato = '2027-02-15', Jobbdescr = 'Se"
                                 " manual' WHERE ID = 1")
                    .ok());
        QWidget owner;
        TChangeLogFrm window(t.data(), &owner);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        typeFilter(&window, {"", ""}, RecordKind::Jobs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.ShowClick();
        QTableView* view = logOf(&window);
        // The update is newer than the insertion, so it is row 0.
        QCOMPARE(view->model()->rowCount(), 2); // added, then updated
        // The list line names each field without its column name and joins the changes with
        // commas.
        QCOMPARE(lineTexts(view, 0).constLast(),
                 QString("Job 'Skift filter' on 601.1: due date 01.02.2027 → 15.02.2027, "
                         "description (empty) → Se manual"));

        QStringList fields;
        QString heading;
        bool opened = false;
        // The handler runs on the details dialog, reads its heading and each row's field, before
        // and after columns, then closes it so the test goes on.
        onNextModal([&](QWidget* modal) {
            opened = true;
            heading = modal->findChild<QLabel*>("lblWhat")->text();
            if (auto* table = modal->findChild<QTableWidget*>("FieldsView"))
                for (int row = 0; row < table->rowCount(); ++row)
                    fields << table->item(row, 0)->text() + ": " + table->item(row, 1)->text() +
                                  " → " + table->item(row, 2)->text();
            modal->close();
        });
        // Were Return to read the log again, this bad number would be told.
        child<QLineEdit>(&window, "edtComponent")->setText("601..1");
        MessageBoxRecorder boxes;
        // Keys go to the focused widget, so the view must hold the focus for the key click to
        // reach it.
        view->setFocus();
        if (how) {
            QTest::keyClick(view, Qt::Key(how));
        } else {
            // Column 2 holds the description; the click lands in the middle of row 0.
            const QRect line = view->visualRect(view->model()->index(0, 2));
            // The window system's order: a click, then the second press as a double click.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, line.center());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, line.center());
        }
        // The dialog opens through the event loop, so the test waits until the handler has run.
        QTRY_VERIFY(opened);
        QVERIFY(heading.endsWith("Job 'Skift filter' on 601.1: due date 01.02.2027 → 15.02.2027,"
                                 " description (empty) → Se manual"));
        QCOMPARE(fields, QStringList({"due date (ForfDato): 01.02.2027 → 15.02.2027",
                                      "description (Jobbdescr): (empty) → Se manual"}));
        // No box at all: opening a line does not read the log again, so the bad component number
        // is never checked.
        QVERIFY(boxes.calls().isEmpty());
    }

    void printsTheLinesShown() {
        LogRegister reg;
        QWidget owner;
        TChangeLogFrm window(reg.t.data(), &owner);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        // In February, Kari's components are just row 601; her job 8 is not a component.
        typeFilter(&window, {"01.02.2027", "28.02.2027", "kari"}, RecordKind::Components);
        window.ShowClick();
        QCOMPARE(shownKeys(&window, reg.start), QStringList{"601"});
        // Typed but not shown: the paper has the lines on screen.
        child<QComboBox>(&window, "cbUser")->setEditText("Ola");

        QTemporaryDir out;
        const QString pdf = out.filePath("changes.pdf");
        MessageBoxRecorder boxes;
        // The recorder is given pdf as the choice to answer with, and the exported text is read
        // back from that path.
        boxes.expectChoice(pdf);
        bool previewed = false;
        // The preview must be the report preview; its PDF export is triggered and the preview
        // closed, so the click returns.
        onNextModal([&](QWidget* preview) {
            previewed = preview->objectName() == "ReportPreview";
            if (QAction* export_ = preview->findChild<QAction*>("ExportPdfAction"))
                export_->trigger();
            preview->close();
        });
        child<QPushButton>(&window, "btnPrint")->click();
        QVERIFY(previewed);
        const QString text = pdfText(pdf);
        // The heading shows the filter of the lines on screen, "kari" as typed, not the unshown
        // "Ola".
        QVERIFY2(text.contains("From 01.02.2027 to 28.02.2027 user kari components only"),
                 qPrintable(text));
        QVERIFY2(text.contains("Main component 601 'Motor': added"), qPrintable(text));
        // Neither the job row nor anything of Ola's reaches the paper.
        QVERIFY2(!text.contains("Skift filter") && !text.contains("Ola"), qPrintable(text));
    }
};

QTEST_MAIN(TestChangeLogWindow)
#include "tst_changelogwindow.moc"
