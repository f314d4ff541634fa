#include <CoreDataModel/PDFPageTickSerializer.hpp>

#include <platform/archive/ClassRegistry.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

#include <mutex>

namespace core_data_model {

namespace archive = platform::archive;

PDFPageTickSerializer::PDFPageTickSerializer(std::int64_t tick, std::int64_t pageIndex)
    : pageTick_ { tick, pageIndex }
{
}

void PDFPageTickSerializer::encode(archive::KeyedEncoder& encoder) const
{
    encoder.encodeInt(u"t", pageTick_.tick);
    encoder.encodeInt(u"i", pageTick_.pageIndex);
}

std::shared_ptr<const PDFPageTickSerializer> PDFPageTickSerializer::decode(archive::KeyedDecoder& decoder)
{
    return std::make_shared<PDFPageTickSerializer>(decoder.decodeInt(u"t"), decoder.decodeInt(u"i"));
}

void PDFPageTickSerializer::registerArchiveClass()
{
    static std::once_flag once;
    std::call_once(once, [] { archive::ClassRegistry::shared().registerClass<PDFPageTickSerializer>(); });
}

} // namespace core_data_model
