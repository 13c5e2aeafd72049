// The libraries the program opens at their first call: a library or function that cannot be
// found is an error that names it, and libcurl's calls with a variable argument reach curl with
// their argument, whatever its kind. This test program links the program's own forwarding
// functions in place of the libraries, as the executable does.
#include "app/DeferredLibrary.h"
#include "platform/Errors.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(DeferredLibraryTest, ALibraryOrFunctionThatCannotBeFoundIsAnErrorNamingIt)
{
    struct Case {
        const char* soname;
        const char* function;
        const char* named;
    };
    for (const Case& c : {Case{"libvelmora-nothing.so.1", "nothing", "libvelmora-nothing.so.1"},
                          Case{"libm.so.6", "velmora_nothing", "velmora_nothing"}}) {
        SCOPED_TRACE(c.soname);
        DeferredLibrary library(c.soname);
        QStringList messages;
        for (int attempt = 0; attempt < 2; ++attempt) { // a failed open is not tried again
            try {
                library.symbol(c.function);
                ADD_FAILURE() << "no error";
            } catch (const AppError& error) {
                EXPECT_TRUE(error.message().contains(QLatin1String(c.named))) << error.what();
                EXPECT_FALSE(error.message().endsWith(QLatin1String(": "))) << "no reason: " << error.what();
                messages << error.message();
            }
        }
        EXPECT_EQ(messages.value(0), messages.value(1)); // the loader's reason each time
    }

    DeferredLibrary math("libm.so.6");
    const auto cosine = reinterpret_cast<double (*)(double)>(math.symbol("cos"));
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_TRUE(math.isLoaded());
    EXPECT_FALSE(DeferredLibrary("libvelmora-nothing.so.1").isLoaded());
}

size_t appendTo(char* bytes, size_t size, size_t count, void* target)
{
    static_cast<std::string*>(target)->append(bytes, size * count);
    return size * count;
}

// A file read through curl: the URL (a string), the writer (a function), its target (an
// object), the start offset (a 64-bit offset) and the body switch (a long) each change what
// arrives; the size read is answered through a pointer.
TEST(DeferredLibraryTest, CurlOptionsOfEveryKindReachCurl)
{
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("ten.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("0123456789"), 10);
    file.close();
    const QByteArray url = "file://" + file.fileName().toUtf8();

    CURL* curl = curl_easy_init();
    ASSERT_NE(curl, nullptr);
    std::string received;
    ASSERT_EQ(curl_easy_setopt(curl, CURLOPT_URL, url.constData()), CURLE_OK);
    ASSERT_EQ(curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendTo), CURLE_OK);
    ASSERT_EQ(curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received), CURLE_OK);
    ASSERT_EQ(curl_easy_setopt(curl, CURLOPT_RESUME_FROM_LARGE, curl_off_t(4)), CURLE_OK);
    ASSERT_EQ(curl_easy_perform(curl), CURLE_OK);
    EXPECT_EQ(received, "456789");
    curl_off_t size = 0;
    ASSERT_EQ(curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &size), CURLE_OK);
    EXPECT_EQ(size, 6);

    received.clear();
    ASSERT_EQ(curl_easy_setopt(curl, CURLOPT_NOBODY, 1L), CURLE_OK);
    ASSERT_EQ(curl_easy_perform(curl), CURLE_OK);
    EXPECT_EQ(received, "");
    EXPECT_STREQ(curl_easy_strerror(CURLE_OK), "No error");
    curl_easy_cleanup(curl);
}

} // namespace VELMORA_TEST_FILE
} // namespace velmora
