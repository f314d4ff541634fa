#pragma once

#include <QCoreApplication>
#include <QThread>

namespace common {

// Widgets and screens belong to the GUI thread; debug builds stop on a call from anywhere else.
inline void assertMainThread()
{
    Q_ASSERT(QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread());
}

} // namespace common
