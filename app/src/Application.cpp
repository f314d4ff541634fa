#include "App/Application.hpp"

#include <QCoreApplication>

namespace app {

void configureApplicationIdentity()
{
    QCoreApplication::setOrganizationName(applicationName);
    QCoreApplication::setApplicationName(applicationName);
}

} // namespace app
