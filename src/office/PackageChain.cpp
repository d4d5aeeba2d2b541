#include "office/PackageChain.h"

#include "sync/ChainedRow.h"

namespace office {

ChainFit fitChain(const std::vector<quorvel::sync::ChangeRow>& rows, qint64 heldSeq,
                  const HeldHead& held, const QString& packageHead) {
    ChainFit fit;
    std::vector<const quorvel::sync::ChangeRow*> taken;
    for (const quorvel::sync::ChangeRow& row : rows) {
        if (row.seq > heldSeq)
            taken.push_back(&row);
    }
    fit.hashes.resize(taken.size());
    if (taken.empty())
        return fit;
    if (packageHead.isEmpty()) {
        // Made by a ship program that sent no chain: only an office that never held a
        // head takes it, unchecked.
        if (held.known && held.hash) {
            fit.fits = false;
            fit.reason = QStringLiteral("The package carries no chain head, but the office "
                                        "holds the chain up to Seq %1.")
                             .arg(heldSeq);
        }
        return fit;
    }
    if (!held.known) {
        // The first head the office is sent: kept, to check what follows.
        fit.hashes.back() = packageHead.toUtf8();
        return fit;
    }
    std::optional<QByteArray> previous = held.hash;
    for (size_t i = 0; i < taken.size(); ++i) {
        fit.hashes[i] = journal::chainHash(previous, quorvel::sync::chainedRow(*taken[i]));
        previous = fit.hashes[i];
    }
    if (fit.hashes.back() != packageHead.toUtf8()) {
        fit.fits = false;
        fit.reason = QStringLiteral("The changes from Seq %1 do not chain from the head the "
                                    "office holds at Seq %2: the ship's journal was rewritten, "
                                    "or the package was altered.")
                         .arg(taken.front()->seq)
                         .arg(heldSeq);
    }
    return fit;
}

} // namespace office
