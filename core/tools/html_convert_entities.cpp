// The entity table of the HTML converter: each named reference it decodes and
// the numeric reference that stands for it. Three names give plain ASCII on
// purpose: "&nbsp;" a space, "&bull;" an asterisk, "&minus;" a hyphen.
#include "core/tools/html_convert.h"

namespace kelp {

// Spelled with "&" and ";" because the lookup compares the whole reference, case included:
// "&dagger;" and "&Dagger;" are two entries. The order is free, as the converter sorts the indexes
// for its binary search, but those indexes are 8 bits wide, so the table cannot grow past 256
// entries. A name of more than ten characters, "&" and ";" counted, would never be found. The size
// comes from the header: an entry too many does not compile, while one too few leaves an empty
// name at the end.
const std::array<std::u16string_view, kHtmlEntityCount> HtmlEntityNames = {
    u"&nbsp;", u"&quot;", u"&amp;", u"&bull;", u"&minus;", u"&lt;", u"&gt;", u"&iexcl;",
    u"&curren;", u"&cent;", u"&pound;", u"&yen;", u"&brvbar;", u"&sect;", u"&uml;", u"&copy;",
    u"&ordf;", u"&laquo;", u"&not;", u"&shy;", u"&reg;", u"&trade;", u"&macr;", u"&deg;",
    u"&plusmn;", u"&sup2;", u"&sup3;", u"&acute;", u"&micro;", u"&para;", u"&middot;", u"&cedil;",
    u"&sup1;", u"&ordm;", u"&raquo;", u"&frac14;", u"&frac12;", u"&frac34;", u"&iquest;",
    u"&times;", u"&divide;", u"&Agrave;", u"&Aacute;", u"&Acirc;", u"&Atilde;", u"&Auml;",
    u"&Aring;", u"&AElig;", u"&Ccedil;", u"&Egrave;", u"&Eacute;", u"&Ecirc;", u"&Euml;",
    u"&Igrave;", u"&Iacute;", u"&Icirc;", u"&Iuml;", u"&ETH;", u"&Ntilde;", u"&Ograve;",
    u"&Oacute;", u"&Ocirc;", u"&Otilde;", u"&Ouml;", u"&Oslash;", u"&Ugrave;", u"&Uacute;",
    u"&Ucirc;", u"&Uuml;", u"&Yacute;", u"&THORN;", u"&szlig;", u"&agrave;", u"&aacute;",
    u"&acirc;", u"&atilde;", u"&auml;", u"&aring;", u"&aelig;", u"&ccedil;", u"&egrave;",
    u"&eacute;", u"&ecirc;", u"&euml;", u"&igrave;", u"&iacute;", u"&icirc;", u"&iuml;", u"&eth;",
    u"&ntilde;", u"&ograve;", u"&oacute;", u"&ocirc;", u"&otilde;", u"&ouml;", u"&oslash;",
    u"&ugrave;", u"&uacute;", u"&ucirc;", u"&uuml;", u"&yacute;", u"&thorn;", u"&yuml;", u"&OElig;",
    u"&oelig;", u"&Scaron;", u"&scaron;", u"&Yuml;", u"&circ;", u"&tilde;", u"&ensp;", u"&emsp;",
    u"&thinsp;", u"&zwnj;", u"&zwj;", u"&lrm;", u"&rlm;", u"&ndash;", u"&mdash;", u"&lsquo;",
    u"&rsquo;", u"&sbquo;", u"&ldquo;", u"&rdquo;", u"&bdquo;", u"&dagger;", u"&Dagger;",
    u"&hellip;", u"&permil;", u"&lsaquo;", u"&rsaquo;", u"&euro;",
};

// Paired with the names by index alone: entry 21 is "&trade;" there and "&#8482;" here, so an
// insertion needs the same place in both tables. These go in after tags are removed and white
// space is collapsed, so "&lt;b&gt;" comes out as "<b>" and a run of "&nbsp;" keeps all its
// spaces. The numeric pass then decodes them and throws for a value that is no XML character. That
// pass looks back after each replacement: "&amp;#65;" becomes "&#38;#65;", then "&#65;", then "A",
// while "&amp;lt;" ends as "&lt;".
const std::array<std::u16string_view, kHtmlEntityCount> HtmlEntityRefs = {
    u"&#32;", u"&#34;", u"&#38;", u"&#42;", u"&#45;", u"&#60;", u"&#62;", u"&#161;", u"&#164;",
    u"&#162;", u"&#163;", u"&#165;", u"&#166;", u"&#167;", u"&#168;", u"&#169;", u"&#170;",
    u"&#171;", u"&#172;", u"&#173;", u"&#174;", u"&#8482;", u"&#175;", u"&#176;", u"&#177;",
    u"&#178;", u"&#179;", u"&#180;", u"&#181;", u"&#182;", u"&#183;", u"&#184;", u"&#185;",
    u"&#186;", u"&#187;", u"&#188;", u"&#189;", u"&#190;", u"&#191;", u"&#215;", u"&#247;",
    u"&#192;", u"&#193;", u"&#194;", u"&#195;", u"&#196;", u"&#197;", u"&#198;", u"&#199;",
    u"&#200;", u"&#201;", u"&#202;", u"&#203;", u"&#204;", u"&#205;", u"&#206;", u"&#207;",
    u"&#208;", u"&#209;", u"&#210;", u"&#211;", u"&#212;", u"&#213;", u"&#214;", u"&#216;",
    u"&#217;", u"&#218;", u"&#219;", u"&#220;", u"&#221;", u"&#222;", u"&#223;", u"&#224;",
    u"&#225;", u"&#226;", u"&#227;", u"&#228;", u"&#229;", u"&#230;", u"&#231;", u"&#232;",
    u"&#233;", u"&#234;", u"&#235;", u"&#236;", u"&#237;", u"&#238;", u"&#239;", u"&#240;",
    u"&#241;", u"&#242;", u"&#243;", u"&#244;", u"&#245;", u"&#246;", u"&#248;", u"&#249;",
    u"&#250;", u"&#251;", u"&#252;", u"&#253;", u"&#254;", u"&#255;", u"&#338;", u"&#339;",
    u"&#352;", u"&#353;", u"&#376;", u"&#710;", u"&#732;", u"&#8194;", u"&#8195;", u"&#8201;",
    u"&#8204;", u"&#8205;", u"&#8206;", u"&#8207;", u"&#8211;", u"&#8212;", u"&#8216;", u"&#8217;",
    u"&#8218;", u"&#8220;", u"&#8221;", u"&#8222;", u"&#8224;", u"&#8225;", u"&#8230;", u"&#8240;",
    u"&#8249;", u"&#8250;", u"&#8364;",
};

}  // namespace kelp
