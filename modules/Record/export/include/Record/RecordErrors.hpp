#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace record {

enum class RecordError { canceled, nothingToRecord, renderFailed };
std::string describe(RecordError error);
using RecordException = platform::errors::CodedException<RecordError>;

} // namespace record
