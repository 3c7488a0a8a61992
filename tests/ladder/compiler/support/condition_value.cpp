/*
 * Cuts the first output's condition out of generated C text and evaluates it against a word of
 * input bits. ConditionValue has Parser turn the text into a tree of Node by recursive descent,
 * and Node::Value walks that tree for the given inputs. Parsed trees stay in a static map keyed by
 * the text, so trying many inputs on one condition parses it once for as long as its entry stays.
 */
#include "tests/ladder/compiler/support/condition_value.h"

#include <cctype>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace orvek::test {
namespace {

struct Node {
  enum Kind { True, Bit, Not, And, Or } kind;
  unsigned bit = 0;
  std::vector<Node> operands = {};

  bool Value(unsigned inputs) const {
    switch (kind) {
      case True:
        return true;
      case Bit:
        return inputs >> bit & 1;
      case Not:
        return !operands[0].Value(inputs);
      case And:
        for (const Node& node : operands) {
          if (!node.Value(inputs)) return false;
        }
        return true;
      case Or:
        for (const Node& node : operands) {
          if (node.Value(inputs)) return true;
        }
        return false;
    }
    return false;
  }
};

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  Node Parse() {
    Node node = Alternatives();
    Skip();
    if (at_ != text_.size()) Fail();
    return node;
  }

 private:
  [[noreturn]] void Fail() const {
    throw std::invalid_argument("unreadable condition at " + std::to_string(at_) + ": " +
                                std::string(text_));
  }
  void Skip() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }
  // On a mismatch at_ has moved past spaces only, so the caller can try another token from there.
  bool Take(std::string_view token) {
    Skip();
    if (text_.substr(at_, token.size()) != token) return false;
    at_ += token.size();
    return true;
  }
  unsigned Number() {
    Skip();
    const std::size_t start = at_;
    while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) ++at_;
    if (start == at_) Fail();
    return std::stoul(std::string(text_.substr(start, at_ - start)));
  }

  // Precedence comes from the nesting: Alternatives splits at ||, Series at &&, and Single takes
  // one operand, so a || b && c groups b with c.
  Node Alternatives() {
    Node node{Node::Or, 0, {Series()}};
    while (Take("||")) node.operands.push_back(Series());
    return node.operands.size() == 1 ? node.operands[0] : node;
  }
  Node Series() {
    Node node{Node::And, 0, {Single()}};
    while (Take("&&")) node.operands.push_back(Single());
    return node.operands.size() == 1 ? node.operands[0] : node;
  }
  Node Single() {
    if (Take("!")) return {Node::Not, 0, {Single()}};
    if (Take("1")) return {Node::True};
    if (Take("*(InputCoil+")) {
      const unsigned byte = Number();
      if (!Take(")") || !Take("&")) Fail();
      const unsigned mask = Number();
      unsigned bit = 0;
      // Turns the mask into a bit number and refuses a mask that is not a power of two up to 128.
      // For byte 1 and mask 4 the loop stops at bit 2, and the node tests input 1 * 8 + 2 = 10.
      while ((1U << bit) != mask) {
        if (++bit == 8) Fail();
      }
      return {Node::Bit, byte * 8 + bit};
    }
    if (!Take("(")) Fail();
    Node node = Alternatives();
    if (!Take(")")) Fail();
    return node;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

std::string OutputCondition(std::string_view code) {
  constexpr std::string_view kStart = "Ladder_Var0=( ";
  const std::size_t start = code.find(kStart);
  if (start == std::string_view::npos) return {};
  const std::size_t end = code.find(");\n", start);
  return std::string(code.substr(start + kStart.size(), end - start - kStart.size()));
}

bool ConditionValue(std::string_view condition, const ConditionInputs& bits) {
  static std::map<std::string, Node, std::less<>> parsed;
  auto found = parsed.find(condition);
  if (found == parsed.end()) {
    // The insert below assigns found anew, so clearing the map here leaves no stale iterator.
    // Parse finishes before emplace stores anything, so a text that throws leaves no entry.
    if (parsed.size() > 64) parsed.clear();
    found = parsed.emplace(std::string(condition), Parser(condition).Parse()).first;
  }
  return found->second.Value(bits.inputs);
}

}  // namespace orvek::test
