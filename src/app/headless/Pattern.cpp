/*
 * Compiles regular expressions with PCRE2 and searches text with them under fixed limits. Compile
 * fills one Compiled block with the code, a match context carrying the limits and, where JIT
 * compilation succeeds, a stack assigned to that context; Search then hands code and context to
 * each match. Copies of a Pattern share the block. A bad pattern or a match that breaks off gives
 * an empty optional with error text, while failing to create the context or match data throws
 * std::bad_alloc.
 */
#include "app/headless/Pattern.h"

#include <cstdint>
#include <new>

// Must come before pcre2.h, which uses it to map the unsuffixed pcre2_ names to the 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace headless {
namespace {

std::string ErrorText(int code) {
    PCRE2_UCHAR buffer[256];
    // Negative when the code is unknown or the text does not fit the buffer; the bare number is
    // reported then.
    if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0) return "error " + std::to_string(code);
    return reinterpret_cast<const char*>(buffer);
}

// Options that make PCRE2 read a pattern as ECMAScript does; subjects are UTF-8, where an invalid
// byte is matched by nothing rather than refused.
constexpr uint32_t kOptions = PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_DOLLAR_ENDONLY | PCRE2_UTF |
                              PCRE2_MATCH_INVALID_UTF | PCRE2_NEVER_BACKSLASH_C;

} // namespace

struct Pattern::Compiled {
    std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> code{nullptr, pcre2_code_free};
    std::unique_ptr<pcre2_match_context, decltype(&pcre2_match_context_free)> context{nullptr,
                                                                                      pcre2_match_context_free};
    std::unique_ptr<pcre2_jit_stack, decltype(&pcre2_jit_stack_free)> jitStack{nullptr, pcre2_jit_stack_free};
};

std::optional<Pattern> Pattern::Compile(const std::string& text, std::string& error) {
    auto compiled = std::make_shared<Compiled>();
    int code = 0;
    PCRE2_SIZE offset = 0;
    compiled->code.reset(
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), kOptions, &code, &offset, nullptr));
    if (!compiled->code) {
        // The offset counts bytes into the pattern: "(ab" lacks its closing parenthesis at offset
        // 3.
        error = ErrorText(code) + " at offset " + std::to_string(offset);
        return std::nullopt;
    }
    compiled->context.reset(pcre2_match_context_create(nullptr));
    if (!compiled->context) throw std::bad_alloc();
    pcre2_set_match_limit(compiled->context.get(), kMatchLimit);
    pcre2_set_depth_limit(compiled->context.get(), kDepthLimit);
    pcre2_set_heap_limit(compiled->context.get(), kHeapLimitKiB);
    // Compiled to machine code where the platform has it; the interpreter matches otherwise.
    if (pcre2_jit_compile(compiled->code.get(), PCRE2_JIT_COMPLETE) == 0) {
        // The stack starts at 32 KiB and grows on demand up to kJitStackBytes. JIT matching
        // ignores the depth and heap limits set above, so this size bounds its memory instead. One
        // stack serves one match at a time, so copies of a Pattern must not search concurrently.
        compiled->jitStack.reset(pcre2_jit_stack_create(32 * 1024, kJitStackBytes, nullptr));
        if (compiled->jitStack) pcre2_jit_stack_assign(compiled->context.get(), nullptr, compiled->jitStack.get());
    }
    return Pattern(std::move(compiled));
}

std::optional<bool> Pattern::Search(std::string_view subject, std::string& error) const {
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(compiled_->code.get(), nullptr), pcre2_match_data_free);
    if (!data) throw std::bad_alloc();
    const int rc = pcre2_match(compiled_->code.get(), reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0,
                               0, data.get(), compiled_->context.get());
    if (rc >= 0) return true;
    // The one negative result that means "no"; reaching a limit also comes back negative and must
    // stay an error.
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    error = ErrorText(rc);
    return std::nullopt;
}

} // namespace headless
