#include "common/ui/impressao.h"

#include "reports/servidor_cups.h"
#include "testkit/testkit.h"

#include <QFile>
#include <cups/cups.h>
#include <gtest/gtest.h>

using namespace cavoro;

namespace {

// The receipt of the tests: accents of CP850, a money line, a character the code page lacks.
const QStringList kLinhas{" Padaria São João", " Açúcar - 2 x 4,99 = 9,98", " Preço € ok", ""};
const QByteArray kBytesCp850 =
    " Padaria S\xc6o Jo\xc6o\r\n"
    " A\x87\xa3" "car - 2 x 4,99 = 9,98\r\n"
    " Pre\x87o ? ok\r\n"
    "\r\n"
    "\x1bi\r\n";

// Restores the receipt settings and output at the end of a test.
struct RestauraImpressao {
    ~RestauraImpressao() {
        defineConfigCupom({});
        instalaSaidaImpressao(nullptr);
        cupsSetServer(nullptr);
    }
};

}  // namespace

TEST(Impressao, JobBytesInTheCodePageWithCrLfAndTheCut) {
    EXPECT_EQ(montaCupom(kLinhas), kBytesCp850);
    EXPECT_EQ(montaCupom(kLinhas, "CP850"), kBytesCp850);
    // A line holding a line break gives two lines; an empty receipt is the cut alone.
    EXPECT_EQ(montaCupom({"a\nb", "c\r\nd"}), QByteArray("a\r\nb\r\nc\r\nd\r\n\x1bi\r\n"));
    EXPECT_EQ(montaCupom({}), QByteArray("\x1bi\r\n"));
    // Another code page from the setting; an unknown one is refused.
    EXPECT_EQ(montaCupom({"Ação"}, "CP1252"), QByteArray("A\xe7\xe3o\r\n\x1bi\r\n"));
    EXPECT_THROW(montaCupom({"x"}, "CP-NADA"), std::invalid_argument);
}

TEST(Impressao, ReceiptGoesToTheInstalledOutputWithTheSettings) {
    test::Ambiente amb;
    RestauraImpressao r;
    const QString arquivo = amb.arquivo("impressora.prn");
    instalaSaidaImpressao(std::make_unique<SaidaArquivo>(arquivo));
    EXPECT_EQ(configCupom().codePage, "CP850");
    EXPECT_EQ(configCupom().impressora, "");
    ASSERT_TRUE(imprimeCupom(kLinhas));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), kBytesCp850);

    defineConfigCupom({"CP-NADA", {}});
    EXPECT_FALSE(imprimeCupom(kLinhas));
    EXPECT_EQ(amb.dialogos().ultima(),
              "A página de código da impressora de cupom (\"CP-NADA\") não é conhecida. Corrija-a nas configurações.");
}

TEST(Impressao, NoPrintServerGivesAClearMessage) {
    test::Ambiente amb;
    RestauraImpressao r;
    const QByteArray nada = QStringLiteral("127.0.0.1:%1").arg(test::portaLivre()).toLatin1();
    cupsSetServer(nada.constData());
    EXPECT_FALSE(imprimeCupom(kLinhas));
    EXPECT_EQ(amb.dialogos().ultima(), "Nenhuma impressora padrão foi encontrada. Instale uma impressora ou "
                                       "escolha a impressora padrão e tente novamente.");
}

TEST(Impressao, RawJobThroughCupsReachesThePrinterByteForByte) {
    test::Ambiente amb;
    RestauraImpressao r;
    test::ImpressoraRede impressora;
    test::ServidorCups cups(impressora.porta());
    if (!cups.pronto()) GTEST_SKIP() << "no private print server: " << cups.motivo();

    defineConfigCupom({"CP850", "nenhuma"});
    EXPECT_FALSE(imprimeCupom(kLinhas));
    EXPECT_EQ(amb.dialogos().ultima(), "A impressora \"nenhuma\" não foi encontrada.");

    defineConfigCupom({});  // the default printer
    ASSERT_TRUE(imprimeCupom(kLinhas, "Venda 000123")) << amb.dialogos().ultima().toStdString();
    EXPECT_EQ(impressora.recebido(), kBytesCp850);
}
