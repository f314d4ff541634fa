#pragma once

#include <string_view>

// The class names that keyed archives carry for the common value classes. They are part of the stored
// format, so they are spelled as the archives spell them.
namespace platform::archive::class_names {

inline constexpr std::string_view object = "NSObject";
inline constexpr std::string_view number = "NSNumber";
inline constexpr std::string_view value = "NSValue";
inline constexpr std::string_view string = "NSString";
inline constexpr std::string_view mutableString = "NSMutableString";
inline constexpr std::string_view data = "NSData";
inline constexpr std::string_view mutableData = "NSMutableData";
inline constexpr std::string_view array = "NSArray";
inline constexpr std::string_view mutableArray = "NSMutableArray";
inline constexpr std::string_view dictionary = "NSDictionary";
inline constexpr std::string_view mutableDictionary = "NSMutableDictionary";
inline constexpr std::string_view set = "NSSet";
inline constexpr std::string_view mutableSet = "NSMutableSet";
inline constexpr std::string_view date = "NSDate";
inline constexpr std::string_view uuid = "NSUUID";
inline constexpr std::string_view url = "NSURL";
inline constexpr std::string_view color = "UIColor";

} // namespace platform::archive::class_names
