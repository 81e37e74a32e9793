/*
 * Boxes integers as int64_t and floating-point values as double, and converts them to a requested
 * type on the way out. The many type codes are first folded into a few storage kinds, which choose
 * the reader or writer. The store helpers put down the nearest value they can and report whether
 * it was exact. Equality and hashing reuse the same exactness test, so an integer and a real of
 * equal value compare equal and hash alike.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "platform/corefoundation/CFObjects.h"

using namespace cf_detail;

namespace {

enum class Kind { Unknown, Int8, Int16, Int32, Int64, Float32, Float64 };

// Folds codes that share a representation into one kind, so the switches below need one case per
// width. Unknown codes map to Kind::Unknown, which the callers refuse.
Kind kindOf(CFNumberType type) {
    switch (type) {
        case kCFNumberSInt8Type:
        case kCFNumberCharType:
            return Kind::Int8;
        case kCFNumberSInt16Type:
        case kCFNumberShortType:
            return Kind::Int16;
        case kCFNumberSInt32Type:
        case kCFNumberIntType:
            return Kind::Int32;
        case kCFNumberSInt64Type:
        case kCFNumberLongType:
        case kCFNumberLongLongType:
        case kCFNumberCFIndexType:
            return Kind::Int64;
        case kCFNumberFloat32Type:
        case kCFNumberFloatType:
            return Kind::Float32;
        case kCFNumberFloat64Type:
        case kCFNumberDoubleType:
            return Kind::Float64;
        default:
            return Kind::Unknown;
    }
}

static_assert(sizeof(long) == 8, "kCFNumberLongType and CFIndex are 64-bit here");

// Copying through memcpy lets the caller's pointer have any alignment; writeAs does the same for
// output.
template <typename T>
T readAs(const void* value) {
    T v;
    std::memcpy(&v, value, sizeof v);
    return v;
}

template <typename T>
void writeAs(void* value, T v) {
    std::memcpy(value, &v, sizeof v);
}

// An integer into a narrower type: pinned at the type's ends.
template <typename T>
bool storeInteger(void* out, int64_t v) {
    const auto lo = static_cast<int64_t>(std::numeric_limits<T>::min());
    const auto hi = static_cast<int64_t>(std::numeric_limits<T>::max());
    const int64_t pinned = v < lo ? lo : (v > hi ? hi : v);
    writeAs<T>(out, static_cast<T>(pinned));
    return pinned == v;
}

// A floating-point value into an integer type: truncated toward zero, pinned,
// NaN as 0.
template <typename T>
bool storeReal(void* out, double v) {
    if (std::isnan(v)) {
        writeAs<T>(out, T{0});
        return false;
    }
    const auto lo = static_cast<double>(std::numeric_limits<T>::min());  // -2^digits, exact
    // The upper limit is max + 1 because a double cannot hold the int64_t maximum: it would round
    // up to 2^63 and let that value through to an undefined cast. For int8_t the limit is 128, so
    // 127.5 passes, is cut to 127 and reported as inexact.
    const double beyond = std::ldexp(1.0, std::numeric_limits<T>::digits);  // max + 1, exact
    if (v < lo || v >= beyond) {
        writeAs<T>(out, v < lo ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max());
        return false;
    }
    const double whole = std::trunc(v);
    writeAs<T>(out, static_cast<T>(whole));
    return whole == v;
}

// Whether d is exactly the integer v.
bool holdsExactly(double d, int64_t v) {
    // The range test must come first, as casting an out-of-range double is undefined. INT64_MAX
    // converted to double becomes 2^63, which stops here instead of reaching the cast.
    return d >= -9223372036854775808.0 && d < 9223372036854775808.0 && static_cast<int64_t>(d) == v;
}

}  // namespace

CFTypeID CFNumberGetTypeID() { return kNumberType; }

CFNumberRef CFNumberCreate(CFAllocatorRef, CFNumberType type, const void* value) {
    const Kind kind = kindOf(type);
    if (kind == Kind::Unknown || value == nullptr) return nullptr;
    void* memory = std::malloc(sizeof(__CFNumber));
    if (memory == nullptr) return nullptr;
    auto* n = new (memory) __CFNumber{};
    n->header = makeHeader(kNumberType);
    // The caller's own code is kept, not the folded kind, so CFNumberGetType gives back what was
    // passed in.
    n->type = type;
    switch (kind) {
        case Kind::Int8:
            n->integer = readAs<int8_t>(value);
            break;
        case Kind::Int16:
            n->integer = readAs<int16_t>(value);
            break;
        case Kind::Int32:
            n->integer = readAs<int32_t>(value);
            break;
        case Kind::Int64:
            n->integer = readAs<int64_t>(value);
            break;
        case Kind::Float32:
            n->isFloat = true;
            // Widening float to double loses nothing, so reading it back as a float is exact.
            n->real = readAs<float>(value);
            break;
        case Kind::Float64:
            n->isFloat = true;
            n->real = readAs<double>(value);
            break;
        case Kind::Unknown:
            break;
    }
    return n;
}

// Anything that is not a number yields the 32-bit integer code, so the result does not prove that
// the argument was a number.
CFNumberType CFNumberGetType(CFNumberRef number) {
    return isType(number, kNumberType) ? number->type : kCFNumberSInt32Type;
}

Boolean CFNumberIsFloatType(CFNumberRef number) { return isType(number, kNumberType) && number->isFloat; }

// False does not mean that the output is untouched: an inexact conversion still writes its nearest
// value. Nothing is written for a wrong object, an unknown type or a null output.
Boolean CFNumberGetValue(CFNumberRef number, CFNumberType type, void* value) {
    const Kind kind = kindOf(type);
    if (!isType(number, kNumberType) || kind == Kind::Unknown || value == nullptr) return false;
    if (number->isFloat) {
        const double v = number->real;
        switch (kind) {
            case Kind::Int8:
                return storeReal<int8_t>(value, v);
            case Kind::Int16:
                return storeReal<int16_t>(value, v);
            case Kind::Int32:
                return storeReal<int32_t>(value, v);
            case Kind::Int64:
                return storeReal<int64_t>(value, v);
            case Kind::Float32: {
                const auto f = static_cast<float>(v);
                writeAs<float>(value, f);
                // NaN needs its own test because it never equals itself. A double 0.1 gives false,
                // since the nearest float is a different value.
                return std::isnan(v) || static_cast<double>(f) == v;
            }
            case Kind::Float64:
                writeAs<double>(value, v);
                return true;
            case Kind::Unknown:
                break;
        }
        return false;
    }
    const int64_t v = number->integer;
    switch (kind) {
        case Kind::Int8:
            return storeInteger<int8_t>(value, v);
        case Kind::Int16:
            return storeInteger<int16_t>(value, v);
        case Kind::Int32:
            return storeInteger<int32_t>(value, v);
        case Kind::Int64:
            writeAs<int64_t>(value, v);
            return true;
        case Kind::Float32: {
            const auto f = static_cast<float>(v);
            writeAs<float>(value, f);
            // Floats have 24 significant bits, so 16777217 is written as 16777216 and reported as
            // inexact.
            return holdsExactly(static_cast<double>(f), v);
        }
        case Kind::Float64: {
            const auto d = static_cast<double>(v);
            writeAs<double>(value, d);
            return holdsExactly(d, v);
        }
        case Kind::Unknown:
            break;
    }
    return false;
}

Boolean cf_detail::numbersEqual(const __CFNumber* a, const __CFNumber* b) {
    if (!a->isFloat && !b->isFloat) return a->integer == b->integer;
    if (a->isFloat && b->isFloat) return a->real == b->real || (std::isnan(a->real) && std::isnan(b->real));
    const __CFNumber* real = a->isFloat ? a : b;
    const __CFNumber* whole = a->isFloat ? b : a;
    int64_t asInteger = 0;
    // The real is turned into an integer rather than the reverse, which could round:
    // 9007199254740993 as a double becomes 9007199254740992 and would wrongly match it. A fraction
    // such as 2.5 fails the exactness test.
    return storeReal<int64_t>(&asInteger, real->real) && asInteger == whole->integer;
}

// Must agree with numbersEqual: 2.0 hashes as the integer 2, and both zeros hash as 0. NaNs count
// as equal whatever their bits, so they share one fixed value. For the remaining reals equal
// values have equal bytes, so hashing the bytes is sound.
CFHashCode cf_detail::numberHash(const __CFNumber* n) {
    if (!n->isFloat) return static_cast<CFHashCode>(n->integer);
    int64_t asInteger = 0;
    if (storeReal<int64_t>(&asInteger, n->real)) return static_cast<CFHashCode>(asInteger);  // equal to that integer
    if (std::isnan(n->real)) return 0x7FF8;
    return bytesHash(&n->real, sizeof n->real);
}
