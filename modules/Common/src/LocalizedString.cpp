#include <Common/LocalizedString.hpp>

#include <QCoreApplication>
#include <QTranslator>

namespace common {

namespace {

// Translations of the default table are installed (QTranslator) under this context.
constexpr const char* defaultTable = "Localizable";
// Compiled from translations/plumo3_en.ts at build time.
constexpr const char* englishTexts = ":/translations/plumo3_en.qm";
constexpr const char* translatorName = "plumo3_en";

void installOnStartUp()
{
    if (auto* application = QCoreApplication::instance()) {
        installTranslations(*application);
    }
}

} // namespace

QString localizedString(const QString& key)
{
    const QByteArray utf8 = key.toUtf8();
    return localizedString(utf8.constData());
}

QString localizedString(const char* key)
{
    return QCoreApplication::translate(defaultTable, key);
}

QString localizedString(const QString& key, [[maybe_unused]] const QString& comment)
{
    return localizedString(key);
}

bool installTranslations(QCoreApplication& application)
{
    if (application.findChild<QTranslator*>(QString::fromLatin1(translatorName), Qt::FindDirectChildrenOnly)) {
        return true;
    }
    auto* translator = new QTranslator(&application); // owned by the application object
    translator->setObjectName(QString::fromLatin1(translatorName));
    if (!translator->load(QString::fromLatin1(englishTexts)) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

// Any program that links the lookup (the application, every test of a screen) has the texts from the moment its
// application object exists.
Q_COREAPP_STARTUP_FUNCTION(installOnStartUp)

} // namespace common
