// The main window on a large register: building the component tree, and filling the
// four tabs for one component with 50 jobs.
#include "RegisterGenerator.h"
#include "app/ComponentNode.h"
#include "app/ComponentTreeBuilder.h"
#include "app/TMainForm.h"
#include "data/Settings.h"
#include "data/Sql.h"
#include "data/TDataForm.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The component the tab benchmark selects: a main component of its own with 50 jobs,
// 150 history rows and 20 spare parts, the same in both registers.
const QString kBenchComponent = QStringLiteral("999");

// Members are destroyed in reverse order, so the database in data closes before dir removes its
// folder.
struct Register {
    QTemporaryDir dir;
    TDataForm data;
};

// Adds the bench component in one transaction. Each insert returns at its first failing status, so
// inTransaction receives that status and stops there.
Status addBenchComponent(QSqlDatabase db) {
    return sql::inTransaction(db, [&db] {
        if (Status status =
                sql::run(db, "INSERT INTO HovedComp (CompNr, Navnet) VALUES (999, 'Bench engine')");
            !status)
            return status;
        for (int job = 0; job < 50; ++job) {
            QSqlQuery insert(db);
            if (Status status = sql::exec(
                    insert,
                    "INSERT INTO Jobber (UNDERCOMPN, CompNr, HListGTID, IsDateJob, JobbType,"
                    " Jobbordre, Department, ForfDato, IntrvDato, AarMnd, GangTForfall,"
                    " IntrvGangTimer) VALUES (?, '999', '0', 1, 'Ser', ?, 'M', '2027-01-01', 6,"
                    " 'Mnds', 0, 0)",
                    {kBenchComponent, QStringLiteral("Bench job %1").arg(job)});
                !status)
                return status;
            // The new job's id comes from the same query object that ran the insert, and its three
            // history rows point at it.
            const QVariant id = insert.lastInsertId();
            for (int done = 0; done < 3; ++done) {
                if (Status status = sql::run(
                        db,
                        "INSERT INTO Historikk (JobbID, UNDERCOMPN, CompNr, InfoHBleG, HvemGJ,"
                        " DatoUFRT, GTUtfoert) VALUES (?, ?, '999', 'Done', 'Bench', '2025-06-01',"
                        " '')",
                        {id, kBenchComponent});
                    !status)
                    return status;
            }
        }
        for (int part = 0; part < 20; ++part) {
            if (Status status =
                    sql::run(db, "INSERT INTO ResDeler (UnderCompN, Navn) VALUES (?, ?)",
                             {kBenchComponent, QStringLiteral("Bench part %1").arg(part)});
                !status)
                return status;
        }
        return Status::success();
    });
}

// The registers live until the application object goes: a connection closed after it
// has gone finds the SQL driver unloaded and crashes the exit.
std::unique_ptr<Register> largeSlot;
std::unique_ptr<Register> smallSlot;

// Clears both slots: a register that was never made is already empty, so resetting it does
// nothing.
void closeRegisters() {
    largeSlot.reset();
    smallSlot.reset();
}

Register& makeRegister(std::unique_ptr<Register>& slot, const RegisterSize& size) {
    if (!slot) {
        // The post routine is added only while both slots are still empty, so it is registered
        // once however many registers get made.
        if (!largeSlot && !smallSlot)
            qAddPostRoutine(closeRegisters);
        slot = std::make_unique<Register>();
        const Status created = slot->data.create(slot->dir.filePath("Quorvel.db"));
        QSqlDatabase db = slot->data.db();
        // Short-circuit order: the register is generated only after creation succeeded, and the
        // bench component is added only after generation succeeded.
        if (!created || !generateRegister(db, size) || !addBenchComponent(db))
            qFatal("cannot generate the register");
    }
    return *slot;
}

// Spare parts are worked out with integer arithmetic: 20,000 components give 30,000 parts, and 200
// give 300.
RegisterSize sized(int components, int jobs, int history) {
    RegisterSize size;
    size.components = components;
    size.jobs = jobs;
    size.history = history;
    size.spareParts = components * 3 / 2;
    return size;
}

Register& largeRegister() {
    return makeRegister(largeSlot, sized(20000, 100000, 300000));
}

Register& smallRegister() {
    return makeRegister(smallSlot, sized(200, 1000, 3000));
}

// The finished tree, read back into plain memory: what filling the widget costs when
// nothing has to be read from the database.
struct MemoryNode {
    TData data;
    QString text;
    QIcon icon;
    std::vector<MemoryNode> children;
};

// Copies an item and its whole subtree depth-first, keeping the data nodeData gives for it, the
// first column's text and its icon.
MemoryNode snapshot(QTreeWidgetItem* item) {
    MemoryNode node{*nodeData(item), item->text(0), item->icon(0), {}};
    for (int i = 0; i < item->childCount(); ++i)
        node.children.push_back(snapshot(item->child(i)));
    return node;
}

// Rebuilds ComponentNodes from a snapshot. Each node's children are gathered first and attached in
// one addChildren call. The returned item has no parent until the caller adds it to a tree.
QTreeWidgetItem* materialise(const MemoryNode& node) {
    auto* item = new ComponentNode(node.data, node.text, node.icon);
    QList<QTreeWidgetItem*> children;
    children.reserve(qsizetype(node.children.size()));
    for (const MemoryNode& child : node.children)
        children.append(materialise(child));
    item->addChildren(children);
    return item;
}

// The iterator visits every item at every depth, so the count covers the whole tree and not only
// the top level.
int countNodes(QTreeWidget& tree) {
    int count = 0;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        ++count;
    return count;
}

// Plain filled pixmaps serve as the two icons, so no image files are read.
ComponentTreeBuilder builderFor(Register& reg) {
    QPixmap main(16, 16);
    main.fill(Qt::darkBlue);
    QPixmap sub(16, 16);
    sub.fill(Qt::darkGreen);
    return ComponentTreeBuilder(reg.data.db(), QIcon(main), QIcon(sub));
}

// Each iteration times a fresh read of the tree from the database, plus counting its nodes. The
// counter keeps the count from the last iteration.
void BM_BuildTree(benchmark::State& state) {
    Register& reg = largeRegister();
    const ComponentTreeBuilder builder = builderFor(reg);
    int nodes = 0;
    for (auto _ : state) {
        QTreeWidget tree;
        if (!builder.fill(&tree))
            qFatal("cannot read the tree");
        nodes = countNodes(tree);
        // Clearing happens with the timer paused, so deleting the items is not counted.
        state.PauseTiming();
        tree.clear();
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
}

void BM_FillTreeFromMemory(benchmark::State& state) {
    Register& reg = largeRegister();
    std::vector<MemoryNode> tops;
    {
        QTreeWidget source;
        if (!builderFor(reg).fill(&source))
            qFatal("cannot read the tree");
        for (int i = 0; i < source.topLevelItemCount(); ++i)
            tops.push_back(snapshot(source.topLevelItem(i)));
    }
    int nodes = 0;
    for (auto _ : state) {
        QTreeWidget tree;
        // Updates stay off while the items are created and attached, and come back on before the
        // count.
        tree.setUpdatesEnabled(false);
        QList<QTreeWidgetItem*> items;
        for (const MemoryNode& top : tops)
            items.append(materialise(top));
        tree.addTopLevelItems(items);
        tree.setUpdatesEnabled(true);
        nodes = countNodes(tree);
        state.PauseTiming();
        tree.clear();
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
}

// The component is selected once, and each iteration only refills the tabs for it. After the loop,
// the counters take the top-level row counts of the ListView1 and ListView2 lists.
void showSelectedComponent(benchmark::State& state, Register& reg) {
    const Settings settings(reg.dir.path());
    TMainForm window(reg.data, settings);
    window.SelectNodeByNumber(kBenchComponent, false);
    for (auto _ : state)
        window.ShowSelectedComponent();
    state.counters["jobs"] = window.findChild<QTreeWidget*>("ListView1")->topLevelItemCount();
    state.counters["history"] = window.findChild<QTreeWidget*>("ListView2")->topLevelItemCount();
}

void BM_ShowSelectedComponent_Large(benchmark::State& state) {
    showSelectedComponent(state, largeRegister());
}

void BM_ShowSelectedComponent_Small(benchmark::State& state) {
    showSelectedComponent(state, smallRegister());
}

// Whichever of these benchmarks runs first on the large register pays for generating it, before
// its timed loop.
BENCHMARK(BM_FillTreeFromMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowSelectedComponent_Small)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowSelectedComponent_Large)->Unit(benchmark::kMicrosecond);

} // namespace
