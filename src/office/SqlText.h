#pragma once

#include "office/Pg.h"

// A statement put together piece by piece, each value bound as the next $n parameter; the
// text takes only this program's own fragments, never input.
namespace office {

class SqlText {
public:
    // "$n" for `value`, which is bound as the next parameter.
    QByteArray bind(const QByteArray& value) {
        m_params << value;
        return '$' + QByteArray::number(m_params.size());
    }
    QByteArray bind(const QString& value) { return bind(value.toUtf8()); }
    QByteArray bind(qint64 value) { return bind(pg::number(value)); }
    const pg::Params& params() const { return m_params; }

private:
    pg::Params m_params;
};

} // namespace office
