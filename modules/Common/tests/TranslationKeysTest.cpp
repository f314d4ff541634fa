// Every key the code looks up has its English text. The keys are collected from the sources of the modules and the
// application (tests left out): literals handed to localizedString, constants handed to it (resolved by name
// anywhere in the sources to texts shaped like keys), and every literal of a namespace named "..._keys", where
// keys that travel through parameters are kept.
#include <Common/LocalizedString.hpp>

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

const QString sourceRoot = QStringLiteral(PLUMO_SOURCE_ROOT);

struct SourceFile {
    QString path;
    QString text;
};

std::vector<SourceFile> productSources()
{
    std::vector<SourceFile> files;
    static const QRegularExpression testFolder(QStringLiteral("/(tests|fuzz|testing)/"));
    for (const QString& folder : { QStringLiteral("/modules"), QStringLiteral("/app") }) {
        QDirIterator it(sourceRoot + folder, { QStringLiteral("*.cpp"), QStringLiteral("*.hpp") }, QDir::Files,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (testFolder.match(path.mid(sourceRoot.size())).hasMatch()) {
                continue;
            }
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                files.push_back({ path.mid(sourceRoot.size() + 1), QString::fromUtf8(file.readAll()) });
            }
        }
    }
    return files;
}

// The keys the code looks up, each with the first file that names it.
std::map<QString, QString> collectKeys(const std::vector<SourceFile>& files)
{
    static const QString literal = QStringLiteral(R"re("([^"\\\n]+)")re");
    static const QRegularExpression literalCall(
        QStringLiteral(
            R"re(localizedString\s*\(\s*(?:QStringLiteral\s*\(\s*|QString::fromUtf8\s*\(\s*|QString\s*\(\s*|u8?)?)re")
        + literal);
    static const QRegularExpression namedCall(QStringLiteral(R"re(localizedString\s*\(\s*([A-Za-z_][\w:]*)\s*[,)])re"));
    static const QRegularExpression definition(
        QStringLiteral(R"re(\b([A-Za-z_]\w*)\s*(?:=|\{)\s*(?:QStringLiteral\s*\(\s*)?)re") + literal);
    static const QRegularExpression keysNamespace(QStringLiteral(R"re(namespace\s+\w+_keys\s*\{([^}]*)\})re"));
    static const QRegularExpression anyLiteral(literal);
    // Dotted lower-case words, as "editor.project-locked.title".
    static const QRegularExpression keyShape(QStringLiteral(R"re(^[a-z0-9_-]+(\.[a-z0-9_-]+)+$)re"));

    std::multimap<QString, QString> definitions;
    for (const auto& file : files) {
        for (auto it = definition.globalMatch(file.text); it.hasNext();) {
            const auto match = it.next();
            definitions.emplace(match.captured(1), match.captured(2));
        }
    }

    std::map<QString, QString> keys;
    for (const auto& file : files) {
        for (auto it = literalCall.globalMatch(file.text); it.hasNext();) {
            keys.try_emplace(it.next().captured(1), file.path);
        }
        for (auto it = namedCall.globalMatch(file.text); it.hasNext();) {
            const QString name = it.next().captured(1).split(QStringLiteral("::")).last();
            // A name defined nowhere is a parameter passing a key on; its callers' keys are found where they are.
            // Of the names' definitions only texts shaped like keys count, so that a parameter named like some
            // unrelated constant elsewhere adds nothing.
            const auto [first, last] = definitions.equal_range(name);
            for (auto found = first; found != last; ++found) {
                if (keyShape.match(found->second).hasMatch()) {
                    keys.try_emplace(found->second, file.path);
                }
            }
        }
        for (auto it = keysNamespace.globalMatch(file.text); it.hasNext();) {
            const QString body = it.next().captured(1);
            for (auto inner = anyLiteral.globalMatch(body); inner.hasNext();) {
                keys.try_emplace(inner.next().captured(1), file.path);
            }
        }
    }
    return keys;
}

struct SourceMessage {
    QString key;
    QString english;
};

std::vector<SourceMessage> translationSource()
{
    QFile file(sourceRoot + QStringLiteral("/modules/Common/translations/plumo3_en.ts"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    std::vector<SourceMessage> messages;
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QStringLiteral("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QStringLiteral("source")) {
            messages.push_back({ xml.readElementText(), {} });
        } else if (xml.name() == QStringLiteral("translation")) {
            EXPECT_EQ(context, QStringLiteral("Localizable"));
            EXPECT_TRUE(xml.attributes().value(QStringLiteral("type")).isEmpty())
                << messages.back().key.toStdString() << " is not finished";
            messages.back().english = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

TEST(TranslationKeysTest, EveryKeyTheCodeLooksUpHasAnEnglishText)
{
    const auto keys = collectKeys(productSources());
    // The scan itself works: the alert keys travel through constants and parameters.
    ASSERT_TRUE(keys.contains(QStringLiteral("action.okay.button")));
    ASSERT_TRUE(keys.contains(QStringLiteral("privacy.photos-permission-failure.message")));

    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/translations/plumo3_en.qm")));
    for (const auto& [key, file] : keys) {
        const QString text = english.translate("Localizable", key.toUtf8().constData());
        EXPECT_FALSE(text.isEmpty()) << "no English text for \"" << key.toStdString() << "\" (" << file.toStdString()
                                     << "): add it to modules/Common/translations/plumo3_en.ts";
    }
}

TEST(TranslationKeysTest, TheSourceHoldsOneFinishedTextPerKeySortedByKey)
{
    const auto messages = translationSource();
    ASSERT_FALSE(messages.empty());
    for (std::size_t index = 0; index < messages.size(); ++index) {
        const auto& message = messages[index];
        EXPECT_FALSE(message.english.trimmed().isEmpty()) << message.key.toStdString();
        EXPECT_NE(message.english, message.key) << "the text of " << message.key.toStdString() << " is its key";
        if (index > 0) {
            EXPECT_LT(messages[index - 1].key, message.key)
                << message.key.toStdString() << " is out of order or repeated";
        }
    }
}

TEST(TranslationKeysTest, TheLookupGivesTheEnglishTextOnceInstalled)
{
    ASSERT_TRUE(common::installTranslations(*QCoreApplication::instance()));
    // A second installation keeps the one translator.
    ASSERT_TRUE(common::installTranslations(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::instance()->findChildren<QTranslator*>().size(), 1);
    EXPECT_EQ(common::localizedString(QStringLiteral("privacy.permission-failure.title")),
        QStringLiteral("Permission Needed"));
    EXPECT_EQ(common::localizedString(QStringLiteral("no.such.key")), QStringLiteral("no.such.key"));
}

} // namespace
