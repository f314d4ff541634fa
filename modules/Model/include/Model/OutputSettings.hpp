#pragma once

#include <Model/EnumCoding.hpp>
#include <Model/EnumHashing.hpp>

#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace model {

// Resolution of the rendered output. The JSON form is the raw value; reading one that names no case throws
// JsonDecodingException (dataCorrupted).
enum class OutputResolution { highest, high, medium, low };
inline constexpr std::array allOutputResolutions { OutputResolution::highest, OutputResolution::high,
    OutputResolution::medium, OutputResolution::low };
PLUMO_DECLARE_TEXT_RAW_VALUE(OutputResolution, outputResolution);
PLUMO_DECLARE_JSON(OutputResolution, outputResolution);
// "Highest", "High", "Medium", "Low"; also the text form.
[[nodiscard]] QString label(OutputResolution value);
[[nodiscard]] QString toString(OutputResolution value);

} // namespace model
