#include <LegacyMigration/LegacyStoreSchema.hpp>

namespace legacy_migration {

namespace {

using Kind = LegacyColumnKind;

LegacyStoreSchema makeSchema()
{
    LegacyStoreSchema schema;
    schema.keyColumn = QStringLiteral("Z_PK");
    schema.entityColumn = QStringLiteral("Z_ENT");
    schema.entityNamesTable = QStringLiteral("Z_PRIMARYKEY");
    schema.entityNumberColumn = QStringLiteral("Z_ENT");
    schema.entityNameColumn = QStringLiteral("Z_NAME");
    schema.projectTable = QStringLiteral("ZCOMPOSITORDOCUMENT");
    schema.tables = {
        { QStringLiteral("ZCOMPOSITORDOCUMENT"), QStringLiteral("CompositorDocument"),
            {
                { QStringLiteral("filename"), QStringLiteral("ZFILENAME"), Kind::text },
                { QStringLiteral("lastOpenedDate"), QStringLiteral("ZLASTOPENEDDATE"), Kind::date },
                { QStringLiteral("locked"), QStringLiteral("ZLOCKED"), Kind::integer },
                { QStringLiteral("playheadTime"), QStringLiteral("ZPLAYHEADTIME"), Kind::blob },
                { QStringLiteral("selectedLayerIndex"), QStringLiteral("ZSELECTEDLAYERINDEX"), Kind::integer },
                { QStringLiteral("thumbnailImageData"), QStringLiteral("ZTHUMBNAILIMAGEDATA"), Kind::blob },
                { QStringLiteral("title"), QStringLiteral("ZTITLE"), Kind::text },
                { QStringLiteral("tutorial"), QStringLiteral("ZTUTORIAL"), Kind::integer },
                { QStringLiteral("uuid"), QStringLiteral("ZUUID"), Kind::text },
            },
            { { QStringLiteral("compositorModel"), QStringLiteral("ZCOMPOSITORMODEL"),
                QStringLiteral("ZCOMPOSITOR") } },
            { { QStringLiteral("tagModels"), QStringLiteral("ZTAG"), QStringLiteral("ZDOCUMENT"), {} } } },
        { QStringLiteral("ZTAG"), QStringLiteral("Tag"),
            { { QStringLiteral("tag"), QStringLiteral("ZTAG"), Kind::text } }, {}, {} },
        { QStringLiteral("ZCOMPOSITOR"), QStringLiteral("Compositor"),
            {
                { QStringLiteral("captureDevicePosition"), QStringLiteral("ZCAPTUREDEVICEPOSITION"), Kind::integer },
                { QStringLiteral("stopTime"), QStringLiteral("ZSTOPTIME"), Kind::blob },
                { QStringLiteral("videoSize"), QStringLiteral("ZVIDEOSIZE"), Kind::archived },
            },
            {},
            { { QStringLiteral("sourceLayerModels"), QStringLiteral("ZSOURCELAYER"), QStringLiteral("ZCOMPOSITOR"),
                QStringLiteral("Z_FOK_COMPOSITOR") } } },
        { QStringLiteral("ZSOURCELAYER"), QStringLiteral("SourceLayer"), {}, {},
            { { QStringLiteral("sourceModels"), QStringLiteral("ZSOURCE"), QStringLiteral("ZLAYER"),
                QStringLiteral("Z_FOK_LAYER") } } },
        { QStringLiteral("ZSOURCE"), {},
            {
                { QStringLiteral("uuid"), QStringLiteral("ZUUID"), Kind::text },
                { QStringLiteral("timelineTimeRange"), QStringLiteral("ZTIMELINETIMERANGE"), Kind::blob },
                { QStringLiteral("trimmedStartTime"), QStringLiteral("ZTRIMMEDSTARTTIME"), Kind::blob },
                { QStringLiteral("transform"), QStringLiteral("ZTRANSFORM"), Kind::archived },
                { QStringLiteral("cropInsets"), QStringLiteral("ZCROPINSETS"), Kind::archived },
                { QStringLiteral("maskFilename"), QStringLiteral("ZMASKFILENAME"), Kind::text },
                { QStringLiteral("initCenterX"), QStringLiteral("ZINITCENTERX"), Kind::real },
                { QStringLiteral("initCenterY"), QStringLiteral("ZINITCENTERY"), Kind::real },
                { QStringLiteral("initRotation"), QStringLiteral("ZINITROTATION"), Kind::real },
                { QStringLiteral("initScale"), QStringLiteral("ZINITSCALE"), Kind::real },
                { QStringLiteral("audioLevel"), QStringLiteral("ZAUDIOLEVEL"), Kind::real },
                { QStringLiteral("assetURL"), QStringLiteral("ZASSETURL"), Kind::archived },
                { QStringLiteral("localIdentifier"), QStringLiteral("ZLOCALIDENTIFIER"), Kind::text },
                { QStringLiteral("relativePath"), QStringLiteral("ZRELATIVEPATH"), Kind::text },
                { QStringLiteral("resourceName"), QStringLiteral("ZRESOURCENAME"), Kind::text },
            },
            {
                { QStringLiteral("chromaFilterModel"), QStringLiteral("ZCHROMAFILTERMODEL"),
                    QStringLiteral("ZCHROMAFILTER") },
                { QStringLiteral("maskDocumentModel"), QStringLiteral("ZMASKDOCUMENTMODEL"),
                    QStringLiteral("ZMASKDOCUMENT") },
            },
            {} },
        { QStringLiteral("ZCHROMAFILTER"), QStringLiteral("ChromaFilter"),
            {
                { QStringLiteral("chromaColor"), QStringLiteral("ZCHROMACOLOR"), Kind::archived },
                { QStringLiteral("outputColor"), QStringLiteral("ZOUTPUTCOLOR"), Kind::archived },
                { QStringLiteral("smoothing"), QStringLiteral("ZSMOOTHING"), Kind::real },
                { QStringLiteral("threshold"), QStringLiteral("ZTHRESHOLD"), Kind::real },
                { QStringLiteral("enabled"), QStringLiteral("ZENABLED"), Kind::integer },
            },
            {}, {} },
        { QStringLiteral("ZMASKDOCUMENT"), QStringLiteral("MaskDocument"),
            {
                { QStringLiteral("ellipseOpacity"), QStringLiteral("ZELLIPSEOPACITY"), Kind::real },
                { QStringLiteral("eraseOpacity"), QStringLiteral("ZERASEOPACITY"), Kind::real },
                { QStringLiteral("eraseSize"), QStringLiteral("ZERASESIZE"), Kind::real },
                { QStringLiteral("eraseZoomed"), QStringLiteral("ZERASEZOOMED"), Kind::integer },
                { QStringLiteral("paintOpacity"), QStringLiteral("ZPAINTOPACITY"), Kind::real },
                { QStringLiteral("paintSize"), QStringLiteral("ZPAINTSIZE"), Kind::real },
                { QStringLiteral("paintZoomed"), QStringLiteral("ZPAINTZOOMED"), Kind::integer },
                { QStringLiteral("rectangleOpacity"), QStringLiteral("ZRECTANGLEOPACITY"), Kind::real },
                { QStringLiteral("selectedTool"), QStringLiteral("ZSELECTEDTOOL"), Kind::integer },
                { QStringLiteral("wandSensitivity"), QStringLiteral("ZWANDSENSITIVITY"), Kind::real },
            },
            {}, {} },
    };
    return schema;
}

} // namespace

const LegacyTable* LegacyStoreSchema::table(const QString& name) const
{
    for (const auto& candidate : tables) {
        if (candidate.table == name) {
            return &candidate;
        }
    }
    return nullptr;
}

const LegacyStoreSchema& legacyStoreSchema()
{
    static const LegacyStoreSchema schema = makeSchema();
    return schema;
}

} // namespace legacy_migration
