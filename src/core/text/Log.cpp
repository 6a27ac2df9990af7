#include "text/Log.h"

#include <QDebug>

namespace Log {
void line(const QString &text)
{
    qWarning().noquote() << text;
}
} // namespace Log
