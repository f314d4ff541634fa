#include "StoreLog.hpp"

#include <cstdio>

namespace persistent_store::detail {

void printFailure(const QString& operation, const QString& detail)
{
    const QByteArray line = (QStringLiteral("ERROR ") + operation.toUpper() + QStringLiteral(": ") + detail).toUtf8();
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
}

} // namespace persistent_store::detail
