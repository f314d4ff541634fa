#include "CleanupScenario.hpp"

#include <CoreDataModel/ManagedElementDocument.hpp>

#include <QDir>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

namespace persistent_store_test {

namespace {

using namespace core_data_model;

template <typename T> std::shared_ptr<T> make(platform::objectstore::Context& context)
{
    auto object = std::dynamic_pointer_cast<T>(context.insert(T::entityName));
    EXPECT_NE(object, nullptr);
    return object;
}

std::shared_ptr<ManagedComposedElement> maskedLayer(
    platform::objectstore::Context& context, const std::shared_ptr<ManagedComposableElement>& element)
{
    auto layer = make<ManagedComposedElement>(context);
    layer->setValue("isMasked", true);
    layer->setToOne("element", element);
    return layer;
}

} // namespace

CleanupScenario::CleanupScenario(platform::objectstore::Context& context, const QString& applicationSupportFolder)
    : masksFolder(QDir(applicationSupportFolder).filePath(QStringLiteral("Masks")))
{
    elementOfA = make<ManagedImageElement>(context);
    elementOfB = make<ManagedImageElement>(context);
    layerARecord = maskedLayer(context, elementOfA);
    layerBRecord = maskedLayer(context, elementOfB);
    toolDocumentOfA = make<ManagedToolDocument>(context);
    toolDocumentOfA->setToOne("maskDocument", make<ManagedMaskDocument>(context));
    layerARecord->setToOne("toolDocument", toolDocumentOfA);
    layerBRecord->setToOne("toolDocument", make<ManagedToolDocument>(context));
    layerA = *layerARecord->string("uuid");
    layerB = *layerBRecord->string("uuid");

    project = make<ManagedComposition>(context);
    auto document = make<ManagedCompositionDocument>(context);
    document->setToOne("composition", project);
    make<ManagedGalleryDocument>(context)->setToOne("elementDocument", document);
    auto sequence = make<ManagedDrawingSequence>(context);
    sequenceDrawing = make<ManagedDrawing>(context);
    sequence->setToMany("drawings", { sequenceDrawing });
    auto live = maskedLayer(context, sequence);
    live->setToOne("referringComposition", project);
    liveLayer = *live->string("uuid");

    orphans = { make<ManagedCameraElement>(context), make<ManagedComposition>(context), make<ManagedDrawing>(context),
        make<ManagedToolDocument>(context), make<ManagedCropDocument>(context), make<ManagedMaskDocument>(context) };
    context.save();

    EXPECT_TRUE(QDir().mkpath(masksFolder));
    for (const QString& name : { layerA + ".PNG", layerB + ".PNG", liveLayer + ".PNG", QStringLiteral(".hidden") }) {
        QFile file(QDir(masksFolder).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }
}

bool CleanupScenario::maskFileExists(const QString& name) const
{
    return QFile::exists(QDir(masksFolder).filePath(name));
}

} // namespace persistent_store_test
