/*
 * Keeps an ordered list of owned tokens with deep copies: Add and the copy constructor store Clone
 * results, so two lists never share a token. Copy assignment builds the complete copy first and
 * only then replaces the tokens, so a throwing Clone leaves the target unchanged. Moves transfer
 * ownership without cloning.
 */
#pragma once

#include <memory>
#include <vector>

// An ordered list of owned token clones; copying the list clones every token.
template <typename Token> class ClonedTokens {
public:
    ClonedTokens() = default;
    ClonedTokens(const ClonedTokens& other) {
        for (const auto& token : other.tokens_) {
            tokens_.push_back(token->Clone());
        }
    }
    ClonedTokens& operator=(const ClonedTokens& other) {
        if (this != &other) {
            ClonedTokens copy(other);
            tokens_ = std::move(copy.tokens_);
        }
        return *this;
    }
    ClonedTokens(ClonedTokens&&) noexcept = default;
    ClonedTokens& operator=(ClonedTokens&&) noexcept = default;
    ~ClonedTokens() = default;

    void Add(const Token& token) { tokens_.push_back(token.Clone()); }
    auto begin() const { return tokens_.begin(); }
    auto end() const { return tokens_.end(); }

private:
    std::vector<std::unique_ptr<Token>> tokens_;
};
