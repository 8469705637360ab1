// The local part of the NFC-e emission chain for a 20-item sale: numbering and the note's rows,
// document, signature, QR group, validation of the note, batch and its validation; everything but
// the transmission, on a program folder with the official schemas.
#include "bench_comum.h"
#include "catalogue/arquivos.h"
#include "common/db.h"
#include "common/programfolder.h"
#include "fiscal/nfce_cadeia.h"
#include "settings/configuracoes.h"
#include "testkit/servidor.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

using namespace cavoro;

namespace {

// The chain without its transmission.
class CadeiaLocal : public nfce::CadeiaNfce {
public:
    using CadeiaNfce::CadeiaNfce;
    // With the transmission emptied, executa() is expected to stop at Fim::Numerada, the end that
    // the timed loop checks for.
    void passo6() override {}
};

// Built once and kept for the whole run. When the shared folder is absent the constructor returns
// at once, leaving amb null, lista empty and pronto false, so pronto must be tested before the
// other members are used.
struct Cenario {
    std::unique_ptr<test::Ambiente> amb;
    nfce::ListaItens lista;
    bool pronto = false;
    Cenario() {
        if (test::pastaShared().isEmpty()) return;
        amb = std::make_unique<test::Ambiente>();
        // The company certificate and the authority file written further down come from this one
        // Pki object, so that the second is the issuer of the first.
        test::Pki pki;
        const test::Emitido e = pki.emite(QStringLiteral("EMPRESA BENCH LTDA:11222333000181"));
        QFile f(amb->arquivo(QStringLiteral("empresa.pfx")));
        f.open(QIODevice::WriteOnly);
        f.write(e.pkcs12(QStringLiteral("senha-bench"), false));
        f.close();
        QDir().mkpath(amb->arquivo(QStringLiteral("Schemas")));
        // A link and not a copy: the schemas stay in the shared folder, and PL_009 appears in the
        // program folder under the name PL_009_A. The Schemas folder has to be made first, since
        // QFile::link creates no directories.
        QFile::link(test::pastaShared() + QStringLiteral("/nfe-schemas/PL_009"), amb->arquivo(QStringLiteral("Schemas/PL_009_A")));
        QFile ca(amb->arquivo(QStringLiteral("Certificados/cadeia-sefaz.pem")));
        // Must run before the open below: QFile creates a missing file but not a missing folder.
        // Constructing ca earlier is harmless, as that just stores the path.
        QDir().mkpath(amb->arquivo(QStringLiteral("Certificados")));
        ca.open(QIODevice::WriteOnly);
        ca.write(pki.ca().certPem);
        ca.close();
        // These settings must agree with what was written above: nc is the name of the .pfx file,
        // sid its password, and cnpj the number at the end of the certificate's name.
        gravaNfce({{QStringLiteral("nome"), QStringLiteral("Padaria São João Ltda")},
                   {QStringLiteral("end"), QStringLiteral("Rua das Flores")},
                   {QStringLiteral("numero"), QStringLiteral("100")},
                   {QStringLiteral("bairro"), QStringLiteral("Centro")},
                   {QStringLiteral("cidade"), QStringLiteral("São Paulo")},
                   {QStringLiteral("uf"), QStringLiteral("SP")},
                   {QStringLiteral("cep"), QStringLiteral("01001-000")},
                   {QStringLiteral("cnpj"), QStringLiteral("11222333000181")},
                   {QStringLiteral("ie"), QStringLiteral("111222333444")},
                   {QStringLiteral("amb"), QStringLiteral("Produção")},
                   {QStringLiteral("tc"), QStringLiteral("A1")},
                   {QStringLiteral("nc"), QStringLiteral("empresa.pfx")},
                   {QStringLiteral("sid"), QStringLiteral("senha-bench")},
                   {QStringLiteral("cod1"), QStringLiteral("3550308")},
                   {QStringLiteral("cod2"), QStringLiteral("35")},
                   {QStringLiteral("nrcsc"), QStringLiteral("CSC-BENCH")},
                   {QStringLiteral("seri"), QStringLiteral("1")},
                   {QStringLiteral("CboUTC"), QStringLiteral("-03:00 (Brasília)")}});
        // Twenty lines whose figures agree with each other: 2,5 units at ,20 make ,50.
        for (int i = 1; i <= 20; ++i) {
            // The code is padded with zeros to six digits, so item 7 becomes 000007.
            const QString cd = QStringLiteral("%1").arg(i, 6, 10, QChar(u'0'));
            lista.adiciona({QString::number(i), QStringLiteral("2,5"), QStringLiteral("Pão francês %1").arg(i),
                            QStringLiteral("UN"), QStringLiteral(",20"), QStringLiteral(",50"), cd,
                            QStringLiteral("19052090"), QString(), QStringLiteral("5102"), QStringLiteral("102"),
                            QStringLiteral("0,09"), QStringLiteral("060")});
        }
        // Set last, so that true means the folder, the settings and the list are complete.
        pronto = true;
    }
};

void BM_CadeiaNfceLocal20Itens(benchmark::State& st) {
    // Static, so the certificate, folder and settings are prepared on the first call, outside the
    // timed loop, and the later repetitions reuse them.
    static Cenario c;
    if (!c.pronto) {
        st.SkipWithError("the shared folder of outside files (../shared) is not present");
        return;
    }
    for (auto _ : st) {
        // A new copy per pass keeps c.lista as it was built, whatever the chain does to its list.
        // The copy is part of the measured time.
        nfce::ListaItens l = c.lista;
        CadeiaLocal cadeia(l);
        cadeia.executa();
        // A run counts when it left a result in RNFE and ended as numbered. Otherwise the texts of
        // the dialogs become the error message, and the break is needed because a range-for loop
        // goes on after SkipWithError.
        if (cadeia.RNFE.isEmpty() || cadeia.fim() != nfce::Fim::Numerada) {
            st.SkipWithError(c.amb->dialogos().textos().join(u'|').toUtf8().constData());
            break;
        }
    }
}

}  // namespace

BENCHMARK(BM_CadeiaNfceLocal20Itens)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) { return cavoro::bench::rodaComJanelas(argc, argv); }
