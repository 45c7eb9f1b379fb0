#include "Platform/Foundation/URL.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

namespace {

using Platform::URL;

URL parsed(std::string_view text) {
    const auto url = URL::fromString(text);
    if (!url) {
        throw std::invalid_argument(std::string(text));
    }
    return *url;
}

TEST(URL, everyPartIsFound) {
    const URL url = parsed("https://us%40er:p%40w@example.test:8443/a%20b/c;d?q=1&r#frag?");
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.user(), "us@er");
    EXPECT_EQ(url.password(), "p%40w");
    EXPECT_EQ(url.host(), "example.test");
    EXPECT_EQ(url.port(), 8443);
    EXPECT_EQ(url.path(), "/a b/c;d");
    EXPECT_EQ(url.percentEncodedPath(), "/a%20b/c;d");
    EXPECT_EQ(url.query(), "q=1&r");
    EXPECT_EQ(url.fragment(), "frag?");
}

TEST(URL, absentAndEmptyPartsAreToldApart) {
    const URL bare = parsed("https://example.test");
    EXPECT_EQ(bare.query(), std::nullopt);
    EXPECT_EQ(bare.fragment(), std::nullopt);
    EXPECT_EQ(bare.user(), std::nullopt);
    EXPECT_EQ(bare.port(), std::nullopt);
    const URL empty = parsed("https://:@example.test:?#");
    EXPECT_EQ(empty.query(), "");
    EXPECT_EQ(empty.fragment(), "");
    EXPECT_EQ(empty.user(), "");
    EXPECT_EQ(empty.password(), "");
    EXPECT_EQ(empty.port(), std::nullopt);
}

TEST(URL, portsBeyondSixtyFourBitsAreNone) {
    EXPECT_EQ(parsed("http://x:9223372036854775807/").port(), INT64_MAX);
    EXPECT_EQ(parsed("http://x:9223372036854775808/").port(), std::nullopt);
    EXPECT_EQ(parsed("http://x:000000000000000000000000080/").port(), 80);
}

TEST(URL, onlyAddressesStandInBrackets) {
    const URL literal = parsed("http://[2001:db8::7]:80/");
    EXPECT_EQ(literal.host(), "2001:db8::7");
    EXPECT_EQ(literal.percentEncodedHost(), "[2001:db8::7]");
    EXPECT_EQ(parsed("http://[fe80::1%25en0]/").host(), "fe80::1%en0");
    EXPECT_EQ(parsed("http://[v1.fe80::a+en1]/").host(), "v1.fe80::a+en1");
    EXPECT_EQ(parsed("http://[fe80::1%a|b]/").absoluteString(), "http://[fe80::1%25a%7Cb]/");
    EXPECT_EQ(parsed("http://[fe80::1%25a|b]/").absoluteString(), "http://[fe80::1%2525a%7Cb]/");
    for (const auto* const text :
         {"http://[::1", "http://::1]/", "http://[::1]x/", "http://[::1]]/", "http://[[::1]/",
          "http://[::1 ]/", "http://[a/b]/", "http://[a@b]/", "http://[::1]:8x/"}) {
        EXPECT_EQ(URL::fromString(text), std::nullopt) << text;
    }
}

TEST(URL, internationalHostsBecomeASCII) {
    EXPECT_EQ(parsed("https://B\u00DCCHER.example/").host(), "xn--bcher-kva.example");
    EXPECT_EQ(parsed("https://\u65E5\u672C\u3002example/").host(), "xn--wgv71a.example")
        << "an ideographic full stop separates";
    EXPECT_EQ(parsed("https://BOOKS.example/").host(), "BOOKS.example") << "an ASCII host stays as written";
    for (const auto* const text :
         {"https://a\u00A0b.test/", "https://\u2028.test/", "https://\uFFFD.test/", "https://a\u2100b.test/",
          "https://xn--\u00FC.test/", "https://a|b.test/", "https://%zz.test/"}) {
        EXPECT_EQ(URL::fromString(text), std::nullopt) << text;
    }
}

TEST(URL, anInternationalHostWithAnyErrorIsRefused) {
    struct Row {
        const char* error;
        std::string host;
    };
    std::string longDomain = "\u00FC";
    for (int label = 0; label < 5; ++label) {
        longDomain += "." + std::string(50, 'a');
    }
    for (const auto& [error, host] : {
             Row{"empty first label", ".b\u00FCcher.test"},
             Row{"empty middle label", "b\u00FCcher..test"},
             Row{"nothing but ignored characters", "\u00AD"},
             Row{"label too long", "\u00FC" + std::string(63, 'a') + ".test"},
             Row{"domain name too long", longDomain},
             Row{"leading hyphen", "-b\u00FCcher.test"},
             Row{"trailing hyphen", "b\u00FCcher-.test"},
             Row{"hyphens in the third and fourth place", "bc--\u00FC.test"},
             Row{"leading combining mark", "\u0301a.test"},
             Row{"disallowed character", "a\u2028\u00FC.test"},
             Row{"invalid Punycode", "xn--999999999.\u00FC.test"},
             Row{"Punycode of a character that IDNA maps", "xn--bcher-2pa.\u00FC.test"},
             Row{"both directions in one label", "\u05D0a.test"},
             Row{"joiner out of context", "a\u200Db.test"},
         }) {
        EXPECT_EQ(URL::fromString("https://" + host + "/"), std::nullopt) << error;
    }
    EXPECT_EQ(parsed("https://b\u00FCcher.test./").host(), "xn--bcher-kva.test.")
        << "the root's label is empty";
    EXPECT_EQ(parsed("https://a\u00B7b.test/").host(), "xn--ab-0ea.test") << "punctuation is not checked";
}

TEST(URL, aHostThatIsNotADomainNameIsEncodedAsItIs) {
    for (const std::string scheme :
         {"addressbook", "callto", "contact", "facetime", "facetime-audio", "facetime-audio-prompt",
          "facetime-prompt", "facetimephone", "http+unix", "https+unix", "imap", "phasset", "pop", "tel",
          "telprompt", "ws+unix", "wss+unix", "TEL"}) {
        EXPECT_EQ(parsed(scheme + "://B\u00FCcher b/").absoluteString(), scheme + "://B%C3%BCcher%20b/");
    }
    EXPECT_EQ(URL::fromString("unknown://B\u00FCcher b/"), std::nullopt);
}

TEST(URL, anASCIIHostIsNotCheckedAsADomainName) {
    for (const std::string& host : {std::string(".a..b"), std::string("-a-.test"), std::string("bc--d.test"),
                                    std::string("xn--999999999.test"), std::string(300, 'a')}) {
        EXPECT_EQ(parsed("https://" + host + "/").host(), host);
    }
}

TEST(URL, anInternationalHostHasALimitInBytes) {
    const auto withSoftHyphens = [](int count) {
        std::string host = "\u00FCab";
        for (int index = 0; index < count; ++index) {
            host += "\u00AD";
        }
        return URL::fromString("https://" + host + "/");
    };
    ASSERT_TRUE(withSoftHyphens(1022));
    EXPECT_EQ(withSoftHyphens(1022)->host(), "xn--ab-wka");
    EXPECT_EQ(withSoftHyphens(1023), std::nullopt);
}

TEST(URL, aHostCannotGrowAnotherPartByItsASCIIForm) {
    // The compatibility decompositions of these characters contain "/", "?", "#", ":" or "@".
    for (const auto* const character :
         {"\uFF0F", "\uFF1F", "\uFF03", "\uFF1A", "\uFF20", "\u2048", "\u2100"}) {
        const auto url = URL::fromString(std::string("https://evil.test") + character + ".apple.com/");
        EXPECT_EQ(url, std::nullopt) << character;
    }
}

TEST(URL, onlyWhatIsInvalidIsEncoded) {
    EXPECT_EQ(parsed("https://x.test/a%20b?c d").absoluteString(), "https://x.test/a%20b?c%20d");
    EXPECT_EQ(parsed("https://x.test/a%20b c").absoluteString(), "https://x.test/a%2520b%20c");
    EXPECT_EQ(parsed("https://x.test/[]{}|\\^`\"<>").absoluteString(),
              "https://x.test/%5B%5D%7B%7D%7C%5C%5E%60%22%3C%3E");
    EXPECT_EQ(parsed("https://x.test/!$&'()*+,;=:@~-._").absoluteString(),
              "https://x.test/!$&'()*+,;=:@~-._");
    EXPECT_EQ(parsed("a@ b:c/d:e").absoluteString(), "a@%20b%3Ac/d:e");
}

TEST(URL, anEscapeHasTwoHexadecimalDigitsOfEitherCase) {
    EXPECT_EQ(parsed("https://x.test/%41%4a%4b%4c%4d%4e%4f%4A%4B%4C%4D%4E%4F%c3%a9").path(),
              "/AJKLMNOJKLMNO\u00E9");
    EXPECT_EQ(parsed("https://x.test/%39%a%0").absoluteString(), "https://x.test/%2539%25a%250")
        << "an escape that is cut off";
    for (const auto* const digit : {":", "@", "G", "g", "~"}) {
        const std::string notAnEscape = digit + std::string("4");
        EXPECT_EQ(parsed("https://x.test/%" + notAnEscape).absoluteString(),
                  "https://x.test/%25" + notAnEscape);
        EXPECT_EQ(parsed(std::string("https://x.test/%4") + digit).absoluteString(),
                  std::string("https://x.test/%254") + digit);
    }
}

TEST(URL, controlCharactersAndNULAreEncoded) {
    const URL url = parsed(std::string_view("https://x.test/a\0b\x7F\n#\0", 22));
    EXPECT_EQ(url.absoluteString(), "https://x.test/a%00b%7F%0A#%00");
    EXPECT_EQ(url.path(), std::string_view("/a\0b\x7F\n", 6));
    EXPECT_EQ(URL::fromString(std::string_view("https://x\0y.test/", 17)), std::nullopt);
    EXPECT_EQ(URL::fromString("ht\ntps://x.test/"), std::nullopt);
}

TEST(URL, illFormedUTF8IsReplaced) {
    EXPECT_EQ(parsed("https://x.test/\xFF").absoluteString(), "https://x.test/%EF%BF%BD");
    EXPECT_EQ(parsed("x\xC3?\xE2\x82#\xF0").absoluteString(), "x%EF%BF%BD?%EF%BF%BD#%EF%BF%BD");
    EXPECT_EQ(URL::fromString("https://\xFF.test/"), std::nullopt);
}

TEST(URL, pathsOfOtherBytesAreEmpty) {
    EXPECT_EQ(parsed("https://x.test/%FF").path(), "");
    EXPECT_EQ(parsed("https://x.test/%C3%A9").path(), "/\u00E9");
    EXPECT_EQ(parsed("https://x.test/%ED%A0%80").path(), "") << "a surrogate is not valid UTF-8";
}

TEST(URL, whatDoesNotDecodeIsAbsentButStillInTheText) {
    const URL url = parsed("https://%FF:%FE@%FD.test/");
    EXPECT_EQ(url.user(), std::nullopt);
    EXPECT_EQ(url.percentEncodedUser(), "%FF");
    EXPECT_EQ(url.password(), "%FE");
    EXPECT_EQ(url.host(), std::nullopt);
    EXPECT_EQ(url.percentEncodedHost(), "%FD.test");
}

TEST(URL, userInformationIsPresentEvenIfEmpty) {
    const URL without = parsed("https://example.test/");
    EXPECT_EQ(without.percentEncodedUser(), std::nullopt);
    for (const auto* const text :
         {"https://@example.test/", "https://:@example.test/", "https://:p@example.test/"}) {
        const URL with = parsed(text);
        EXPECT_EQ(with.percentEncodedUser(), "") << text;
    }
}

TEST(URL, aPathsLeadingByteOrderMarkIsNotShown) {
    EXPECT_EQ(parsed("\uFEFF\uFEFFa").path(), "\uFEFFa");
    EXPECT_EQ(parsed("https://x.test/\uFEFFa").path(), "/\uFEFFa");
}

TEST(URL, equalityIsThatOfTheTexts) {
    EXPECT_EQ(parsed("https://x.test/"), parsed("https://x.test/"));
    EXPECT_EQ(parsed("https://x.test/ "), parsed("https://x.test/%20"));
    EXPECT_NE(parsed("https://x.test/"), parsed("https://x.test"));
    EXPECT_NE(parsed("https://x.test/"), parsed("https://X.test/"));
    EXPECT_NE(parsed("https://x.test:443/"), parsed("https://x.test/"));
}

TEST(URL, copiesOutliveTheOriginal) {
    std::optional<URL> original = parsed("s://h/p?q#f");
    URL copy = *original;
    original.reset();
    const URL moved = std::move(copy);
    EXPECT_EQ(moved.scheme(), "s");
    EXPECT_EQ(moved.host(), "h");
    EXPECT_EQ(moved.path(), "/p");
    EXPECT_EQ(moved.query(), "q");
    EXPECT_EQ(moved.fragment(), "f");
}

TEST(URL, megabytesAreParsed) {
    const std::string letters(1'000'000, 'a');
    const std::string percents(1'000'000, '%');
    std::string wide;
    for (int index = 0; index < 300'000; ++index) {
        wide += "\u65E5";
    }
    EXPECT_EQ(parsed(letters).path(), letters);
    EXPECT_EQ(parsed("https://x.test/" + percents).path(), "/" + percents);
    EXPECT_EQ(parsed("https://x.test/?" + wide).absoluteString().size(), 16 + 9 * 300'000U);
    EXPECT_EQ(parsed("https://" + letters + "/").host(), letters);
    EXPECT_EQ(URL::fromString("https://" + wide + "/"), std::nullopt) << "far longer than any domain name";
    EXPECT_EQ(parsed("https://" + std::string(1'000'000, '@') + "x/").user(), std::string(999'999, '@'));
    EXPECT_EQ(URL::fromString("https://x:" + std::string(1'000'000, ':')), std::nullopt);
}

TEST(FileURL, pathsComeBack) {
    for (const auto* const path : {"/", "/home/u/Library/Application Support/Keyloft/bookmarks.json",
                                   "/a%20b?c#d;e", "/\u65E5\u672C/[x]", "/a:b", "//double", "/a//b",
                                   "/caf\xE9/\xFF/%FF", "relative", "rel:ative/x", "./x"}) {
        const URL url = URL::fromFilePath(path, false);
        EXPECT_EQ(url.filePath(), path);
        EXPECT_EQ(url.query(), std::nullopt);
        EXPECT_EQ(url.fragment(), std::nullopt);
    }
}

TEST(FileURL, directoriesEndInASlash) {
    EXPECT_EQ(URL::fromFilePath("/a b", true).absoluteString(), "file:///a%20b/");
    EXPECT_EQ(URL::fromFilePath("/a b/", true).absoluteString(), "file:///a%20b/");
    EXPECT_EQ(URL::fromFilePath("/", true).absoluteString(), "file:///");
    EXPECT_EQ(URL::fromFilePath("/a b", true).filePath(), "/a b");
    EXPECT_EQ(URL::fromFilePath("", true).absoluteString(), "./");
    EXPECT_EQ(URL::fromFilePath(std::string_view("/a\0b", 4), false).filePath(), "/a");
}

TEST(URL, pathComponentsAreAppended) {
    const URL home = URL::fromFilePath("/home/u", true);
    const URL file = home.appendingPathComponent("Library/Application Support", true)
                         .appendingPathComponent("Keyloft", true)
                         .appendingPathComponent("book#marks?.json", false);
    EXPECT_EQ(file.absoluteString(),
              "file:///home/u/Library/Application%20Support/Keyloft/book%23marks%3F.json");
    EXPECT_EQ(home.appendingPathComponent("/x/", false).absoluteString(), "file:///home/u/x");
    EXPECT_EQ(home.appendingPathComponent("", false), home);
    EXPECT_EQ(parsed("https://x.test?q#f").appendingPathComponent("a b", true).absoluteString(),
              "https://x.test/a%20b/?q#f");
    EXPECT_EQ(parsed("s:").appendingPathComponent("a:b", false).absoluteString(), "s:a%3Ab");
}

TEST(URL, lastPathComponentIsDeleted) {
    EXPECT_EQ(parsed("file:///a/b%20c/d").deletingLastPathComponent().absoluteString(), "file:///a/b%20c/");
    EXPECT_EQ(parsed("file:///a/b/").deletingLastPathComponent().absoluteString(), "file:///a/");
    EXPECT_EQ(parsed("file:///a").deletingLastPathComponent().absoluteString(), "file:///");
    EXPECT_EQ(parsed("file:///").deletingLastPathComponent().absoluteString(), "file:///");
    EXPECT_EQ(parsed("https://x.test/a?q").deletingLastPathComponent().absoluteString(), "https://x.test/?q");
    EXPECT_EQ(parsed("a").deletingLastPathComponent().absoluteString(), "./");
}

} // namespace
