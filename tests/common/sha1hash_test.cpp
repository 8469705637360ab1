/*
 * Checks SHA1Hash against known digests of bytes in memory, then takes HashBytes as the reference
 * for HashFile on files of several sizes, and ends with the error raised for a missing file.
 */
#include "common/sha1hash.h"
#include "testkit/testkit.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace cavoro;

TEST(SHA1Hash, PublishedVectors) {
    SHA1Hash h;
    EXPECT_EQ(h.HashBytes("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    // These 56 bytes plus one padding byte and 8 length bytes make 65, so the padding spills into
    // a second 64-byte block.
    EXPECT_EQ(h.HashBytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983E441C3BD26EBAAE4AA1F95129E5E54670F1");
    EXPECT_EQ(h.HashBytes(QByteArray(1000000, 'a')), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F");
    // One object serves several digests in turn.
    EXPECT_EQ(h.HashBytes("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

TEST(SHA1Hash, Files) {
    test::Ambiente amb;
    SHA1Hash h;
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(amb.arquivo(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        // The file is flushed and closed as f is destroyed on return, before HashFile opens it by
        // name.
        return f.fileName();
    };
    EXPECT_EQ(h.HashFile(write("empty", {})), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    // The sizes fall on 16384, one byte past it, and more than twice it.
    for (int n : {16384, 16385, 40000}) {
        QByteArray data(n, '\0');
        for (int i = 0; i < n; ++i) data[i] = char(i * 7);
        const QString digest = h.HashFile(write(QString::number(n), data));
        EXPECT_EQ(digest, h.HashBytes(data)) << n;
        EXPECT_TRUE(QRegularExpression("^[0-9A-F]{40}$").match(digest).hasMatch());
    }
    try {
        h.HashFile(amb.arquivo("missing"));
        FAIL() << "no error for a missing file";
    } catch (const Sha1Error& e) {
        EXPECT_EQ(e.numero, SHA1Hash::kErroArquivo);
        EXPECT_EQ(e.descricao, "File doesn't exist");
        EXPECT_EQ(e.origem, "SHA1Hash.HashFile");
    }
}
