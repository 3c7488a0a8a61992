#include "studio/model/languages.h"

#include <algorithm>

#include "platform/os/text.h"

namespace orvek::model {

namespace {

// The names are those that projects store, irregularities and all.
constexpr Language kLanguages[] = {
    {0x0000, u"Language Neutral"},
    {0x0400, u"Process Default Language"},
    {0x0436, u"Afrikaans"},
    {0x041c, u"Albanian"},
    {0x0401, u"Arabic (Saudi Arabia)"},
    {0x0801, u"Arabic (Iraq)"},
    {0x0c01, u"Arabic (Egypt)"},
    {0x1001, u"Arabic (Libya)"},
    {0x1401, u"Arabic (Algeria)"},
    {0x1801, u"Arabic (Morocco)"},
    {0x1c01, u"Arabic (Tunisia)"},
    {0x2001, u"Arabic (Oman)"},
    {0x2401, u"Arabic (Yemen)"},
    {0x2801, u"Arabic (Syria)"},
    {0x2c01, u"Arabic (Jordan)"},
    {0x3001, u"Arabic (Lebanon)"},
    {0x3401, u"Arabic (Kuwait)"},
    {0x3801, u"Arabic (U.A.E.)"},
    {0x3c01, u"Arabic (Bahrain)"},
    {0x4001, u"Arabic (Qatar)"},
    {0x042b, u"Armenian"},
    {0x044d, u"Assamese"},
    {0x042c, u"Azeri (Latin)"},
    {0x082c, u"Azeri (Cyrillic)"},
    {0x042d, u"Basque"},
    {0x0423, u"Belarussian"},
    {0x0445, u"Bengali"},
    {0x0402, u"Bulgarian"},
    {0x0455, u"Burmese"},
    {0x0403, u"Catalan"},
    {0x0404, u"Chinese (Taiwan)"},
    {0x0804, u"Chinese (PRC)"},
    {0x0c04, u"Chinese (Hong Kong SAR, PRC)"},
    {0x1004, u"Chinese (Singapore)"},
    {0x1404, u"Chinese (Macau SAR)"},
    {0x041a, u"Croatian"},
    {0x0405, u"Czech"},
    {0x0406, u"Danish"},
    {0x0413, u"Dutch (Netherlands)"},
    {0x0813, u"Dutch (Belgium)"},
    {0x0409, u"English (United States)"},
    {0x0809, u"English (United Kingdom)"},
    {0x0c09, u"English (Australian)"},
    {0x1009, u"English (Canadian)"},
    {0x1409, u"English (New Zealand)"},
    {0x1809, u"English (Ireland)"},
    {0x1c09, u"English (South Africa)"},
    {0x2009, u"English (Jamaica)"},
    {0x2409, u"English (Caribbean)"},
    {0x2809, u"English (Belize)"},
    {0x2c09, u"English (Trinidad)"},
    {0x3009, u"English (Zimbabwe)"},
    {0x3409, u"English (Philippines)"},
    {0x0425, u"Estonian"},
    {0x0438, u"Faeroese"},
    {0x0429, u"Farsi"},
    {0x040b, u"Finnish"},
    {0x040c, u"French (Standard)"},
    {0x080c, u"French (Belgian)"},
    {0x0c0c, u"French (Canadian)"},
    {0x100c, u"French (Switzerland)"},
    {0x140c, u"French (Luxembourg)"},
    {0x180c, u"French (Monaco)"},
    {0x0437, u"Georgian"},
    {0x0407, u"German (Standard)"},
    {0x0807, u"German (Switzerland)"},
    {0x0c07, u"German (Austria)"},
    {0x1007, u"German (Luxembourg)"},
    {0x1407, u"German (Liechtenstein)"},
    {0x0408, u"Greek"},
    {0x0447, u"Gujarati"},
    {0x040d, u"Hebrew"},
    {0x0439, u"Hindi"},
    {0x040e, u"Hungarian"},
    {0x040f, u"Icelandic"},
    {0x0421, u"Indonesian"},
    {0x0410, u"Italian (Standard)"},
    {0x0810, u"Italian (Switzerland)"},
    {0x0411, u"Japanese"},
    {0x044b, u"Kannada."},
    {0x0860, u"Kashmiri (India)"},
    {0x043f, u"Kazakh"},
    {0x0457, u"Konkani"},
    {0x0412, u"Korean"},
    {0x0812, u"Korean (Johab)"},
    {0x0426, u"Latvian"},
    {0x0427, u"Lithuanian"},
    {0x0827, u"Lithuanian (Classic)"},
    {0x042f, u"Macedonian"},
    {0x043e, u"Malay (Malaysian)"},
    {0x083e, u"Malay (Brunei Darussalam)"},
    {0x044c, u"Malayalam"},
    {0x0458, u"Manipuri"},
    {0x044e, u"Marathi"},
    {0x0861, u"Nepali (Indian)"},
    {0x0414, u"Norwegian (Bokmal)"},
    {0x0814, u"Norwegian (Nynorsk)"},
    {0x0448, u"Oriya"},
    {0x0415, u"Polish"},
    {0x0416, u"Portuguese (Brazil)"},
    {0x0816, u"Portuguese (Standard)"},
    {0x0446, u"Punjabi"},
    {0x0418, u"Romanian"},
    {0x0419, u"Russian"},
    {0x044f, u"Sanskrit"},
    {0x0c1a, u"Serbian (Cyrillic)"},
    {0x081a, u"Serbian (Latin)"},
    {0x0459, u"Sindhi"},
    {0x041b, u"Slovak"},
    {0x0424, u"Slovenian"},
    {0x040a, u"Spanish (Traditional Sort)"},
    {0x080a, u"Spanish (Mexican)"},
    {0x0c0a, u"Spanish (Modern Sort)"},
    {0x100a, u"Spanish (Guatemala)"},
    {0x140a, u"Spanish (Costa Rica)"},
    {0x180a, u"Spanish (Panama)"},
    {0x1c0a, u"Spanish (Dominican Republic)"},
    {0x200a, u"Spanish (Venezuela)"},
    {0x240a, u"Spanish (Colombia)"},
    {0x280a, u"Spanish (Peru)"},
    {0x2c0a, u"Spanish (Argentina)"},
    {0x300a, u"Spanish (Ecuador)"},
    {0x340a, u"Spanish (Chile)"},
    {0x380a, u"Spanish (Uruguay)"},
    {0x3c0a, u"Spanish (Paraguay)"},
    {0x400a, u"Spanish (Bolivia)"},
    {0x440a, u"Spanish (El Salvador)"},
    {0x480a, u"Spanish (Honduras)"},
    {0x4c0a, u"Spanish (Nicaragua)"},
    {0x500a, u"Spanish (Puerto Rico)"},
    {0x0430, u"Sutu"},
    {0x0441, u"Swahili (Kenya)"},
    {0x041d, u"Swedish"},
    {0x081d, u"Swedish (Finland)"},
    {0x0449, u"Tamil"},
    {0x0444, u"Tatar (Tatarstan)"},
    {0x044a, u"Telugu"},
    {0x041e, u"Thai"},
    {0x041f, u"Turkish"},
    {0x0422, u"Ukrainian"},
    {0x0420, u"Urdu (Pakistan)"},
    {0x0820, u"Urdu (India)"},
    {0x0443, u"Uzbek (Latin)"},
    {0x0843, u"Uzbek (Cyrillic)"},
    {0x042a, u"Vietnamese"},
    {0x0001, u"Arabic General"},
    {0x101a, u"Bosnia Herzegovina"},
    {0x0004, u"Chinese General"},
    {0x0009, u"English General"},
    {0x2c0c, u"French Cameroon"},
    {0x300c, u"French Cote d'Ivoire"},
    {0x340c, u"French Mali"},
    {0x200c, u"French Reunion"},
    {0x280c, u"French Senegal"},
    {0x1c0c, u"French West Indies"},
    {0x240c, u"French Zaire"},
    {0x0462, u"Frisian "},
    {0x043c, u"Gaelic"},
    {0x083c, u"Gaelic Ireland"},
    {0x0456, u"Galician"},
    {0x0460, u"Kashmiri"},
    {0x0453, u"Khmer"},
    {0x0440, u"Kirghiz"},
    {0x0454, u"Lao"},
    {0x043a, u"Maltese"},
    {0x0450, u"Mongolian"},
    {0x0461, u"Nepali"},
    {0x0417, u"Rhaeto-Romanic"},
    {0x0418, u"Romanian"},
    {0x0819, u"Russian Moldova"},
    {0x043b, u"Sami Lappish"},
    {0x042e, u"Sorbian "},
    {0x0428, u"Tajik"},
    {0x0451, u"Tibetan"},
    {0x0431, u"Tsonga"},
    {0x0432, u"Tswana"},
    {0x0442, u"Turkmen"},
    {0x0433, u"Venda"},
    {0x0452, u"Welsh"},
    {0x0434, u"Xhosa"},
    {0x043d, u"Yiddish"},
    {0x0435, u"Zulu"},
    {0x141a, u"Bosnian"},
    {0x0465, u"Divehi"},
    {0x0481, u"Maori (New Zealand"},
    {0x046b, u"Quechua (Bolivia)"},
    {0x086b, u"Quechua (Ecuador)"},
    {0x0c6b, u"Quechua (Peru)"},
    {0x083b, u"Sami, Northen (Sweden)"},
    {0x0c3b, u"Sami, Northen (Finland)"},
    {0x103b, u"Sami, Lule (Norway)"},
    {0x143b, u"Sami, Lule (Sweden)"},
    {0x183b, u"Sami, Southern (Norway)"},
    {0x1c3b, u"Sami, Southern (Sweden)"},
    {0x203b, u"Sami, Skolt (Finland)"},
    {0x243b, u"Sami, Inari (Finland)"},
    {0x1c1a, u"Serbian (Cyrillic, Bosnia and Herzegovina)"},
    {0x181a, u"Serbian (Latin, Bosnia and Herzegovina)"},
    {0x046c, u"Sesotho sa Leboa"},
    {0x045a, u"Syriac"},
};

}  // namespace

std::span<const Language> LanguageTable() { return kLanguages; }

std::optional<std::u16string> GetLanguageName(std::uint16_t id) {
  std::optional<std::u16string> name;
  for (const Language& language : kLanguages) {
    if (language.id == id) name = std::u16string(language.name);
  }
  return name;
}

std::optional<std::uint16_t> GetLanguageId(std::u16string_view name) {
  for (const Language& language : kLanguages) {
    if (language.name == name) return language.id;
  }
  return std::nullopt;
}

InstalledLanguages ListInstalledLanguageNames(std::span<const std::uint32_t> layouts, int max) {
  InstalledLanguages installed;
  if (layouts.empty() || static_cast<int>(layouts.size()) > max) return installed;
  std::vector<std::uint32_t> kept(layouts.begin(), layouts.end());
  int removed = 0;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const std::uint16_t id = kept[i] & 0xFFFF;
    for (std::size_t j = i + 1; j < kept.size(); ++j) {
      if ((kept[j] & 0xFFFF) == id) {
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(j));
        ++removed;
        break;
      }
    }
  }
  for (const std::uint32_t layout : kept) {
    const std::uint16_t id = layout & 0xFFFF;
    if (id == 0) continue;
    const auto found = std::find_if(std::begin(kLanguages), std::end(kLanguages),
                                    [&](const Language& language) { return language.id == id; });
    if (found != std::end(kLanguages)) installed.names.emplace_back(found->name);
  }
  installed.count = static_cast<int>(layouts.size()) - removed;
  return installed;
}

std::string ToProjectText(std::u16string_view name) {
  std::string text;
  for (const char16_t c : name) text += os::AnsiOf(c).value_or('?');
  return text;
}

}  // namespace orvek::model
