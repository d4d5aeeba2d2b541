/*
 * Builds the shared benchmark register at the first call and closes it through a Qt post routine.
 * The routine is registered before the register exists. Creation and generation stop at the first
 * failure, and any failure ends the run with qFatal.
 */
#include "LargeRegister.h"

#include "RegisterGenerator.h"

#include <QCoreApplication>
#include <memory>

namespace {

std::unique_ptr<LargeRegister> made;

void closeLargeRegister() {
    made.reset();
}

} // namespace

LargeRegister& largeRegister(int jobs) {
    if (!made) {
        qAddPostRoutine(closeLargeRegister);
        made = std::make_unique<LargeRegister>();
        Status status = made->data.create(made->path());
        RegisterSize size;
        size.jobs = jobs;
        // With 100,000 jobs this asks for 20,000 components.
        size.components = jobs / 5;
        size.history = jobs;
        QSqlDatabase db = made->data.db();
        if (status)
            status = generateRegister(db, size);
        if (!status)
            qFatal("register: %s", qPrintable(status.message()));
    }
    return *made;
}
