#include "platform/objectstore/FetchRequest.hpp"

namespace platform::objectstore {

Predicate::Predicate(Form form, std::string key, Value value, std::vector<Predicate> operands)
    : form_(form)
    , key_(std::move(key))
    , value_(std::move(value))
    , operands_(std::move(operands))
{
}

Predicate Predicate::equals(std::string key, Value value)
{
    return { Form::equals, std::move(key), std::move(value), {} };
}

Predicate Predicate::equalsIgnoringCase(std::string key, QString text)
{
    return { Form::equalsIgnoringCase, std::move(key), Value(std::move(text)), {} };
}

Predicate Predicate::isNil(std::string key)
{
    return { Form::isNil, std::move(key), {}, {} };
}

Predicate Predicate::isEmpty(std::string key)
{
    return { Form::isEmpty, std::move(key), {}, {} };
}

Predicate Predicate::allOf(std::vector<Predicate> operands)
{
    return { Form::allOf, {}, {}, std::move(operands) };
}

} // namespace platform::objectstore
