// The NFC-e emission chain from a saved sale to an authorised note against the fake tax
// authority (HTTPS on 127.0.0.1, every request checked with xmllint and xmlsec1), on a temporary
// program folder with the official schemas.
#include "common/db.h"
#include "fiscal/arquivos.h"
#include "fiscal/autoridade_fiscal.h"
#include "fiscal/nfce_cadeia.h"
#include "fiscal/nfce_fixture.h"
#include "fiscal/nfce_saidas.h"
#include "fiscal/nfe_teste.h"
#include "fiscal/sefaz.h"
#include "settings/configuracoes.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace cavoro;
using namespace cavoro::nfce;

using test::le;

namespace {

struct Cadeia : ::testing::Test {
    test::EmissaoNfce e;
    int desfazimentos = 0;

    void SetUp() override {
        QString motivo;
        if (!e.prepara(&motivo)) GTEST_SKIP() << motivo.toStdString();
        test::gravaVenda(QStringLiteral("000010"), QDate(2026, 12, 17), QStringLiteral("Consumidor"),
                         {{QStringLiteral("000001"), QStringLiteral("Pão de queijo"), QStringLiteral("2,5"),
                           QStringLiteral("4,00"), QStringLiteral("10,00")},
                          {QStringLiteral("S000001"), QStringLiteral("Entrega"), QStringLiteral("1"), QStringLiteral("5,00"),
                           QStringLiteral("5,00")},
                          {QStringLiteral("000002"), QStringLiteral("Refrigerante & cia"), QStringLiteral("1"),
                           QStringLiteral("7,50"), QStringLiteral("7,50")}});
    }
    void TearDown() override {
        if (e.autoridade) EXPECT_EQ(e.autoridade->problemas(), QStringList());
    }

    Fim emite(ListaItens& l, CadeiaNfce** saida = nullptr, std::unique_ptr<CadeiaNfce>* guarda = nullptr) {
        auto c = std::make_unique<CadeiaNfce>(l);
        c->mostraDesfazimento = [this] { ++desfazimentos; };
        const Fim f = c->executa();
        if (saida) *saida = c.get();
        if (guarda) *guarda = std::move(c);
        return f;
    }
    std::optional<Row> nota(const QString& numero) {
        Db db = Db::open(arq::cavoro56());
        return db.first(QStringLiteral("SELECT * FROM NF WHERE A1 = ?"), {numero});
    }
    qint64 conta(const FileLayout& f, const QString& sql) {
        Db db = Db::open(f);
        return db.scalar(sql).toLongLong();
    }
    QStringList arquivos(const QString& pasta) { return QDir(e.amb.arquivo(pasta)).entryList(QDir::Files); }
};

}  // namespace

TEST_F(Cadeia, VendaSalvaViraNotaAutorizada) {
    ListaItens l;
    preencheDaVenda(l, QStringLiteral("000010"));
    l.meucpf = QStringLiteral("52998224725");
    ASSERT_EQ(l.linhas.size(), 2u);
    std::unique_ptr<CadeiaNfce> c;
    ASSERT_EQ(emite(l, nullptr, &c), Fim::Autorizada) << e.amb.dialogos().textos().join(u'|').toStdString();
    // The homologation warning came first; nothing else was shown.
    EXPECT_EQ(e.amb.dialogos().textos(), QStringList{QStringLiteral("ATENÇÃO -  CUPOM DE TESTE -  SEM VALOR  FISCAL - HOMOLOGAÇÃO ")});
    EXPECT_EQ(c->A1, QStringLiteral("000001"));
    EXPECT_EQ(c->IDLote, QStringLiteral("0000001"));
    EXPECT_EQ(c->T2.size(), 15);
    const QString chave = c->RNFE.left(44);
    EXPECT_EQ(c->DAT4, chave);

    // The note's rows.
    auto r = nota(QStringLiteral("000001"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text(QStringLiteral("a7")), QStringLiteral("17/12/2026"));
    EXPECT_EQ(r->text(QStringLiteral("a140")), QStringLiteral("17,50"));
    EXPECT_EQ(r->text(QStringLiteral("TIMPO")), QStringLiteral("1,77"));
    EXPECT_EQ(r->text(QStringLiteral("a6")), QStringLiteral("52998224725"));
    EXPECT_EQ(r->text(QStringLiteral("RNFE")), chave + QStringLiteral(".xml"));
    EXPECT_EQ(r->text(QStringLiteral("lote")), QStringLiteral("0000001"));
    EXPECT_EQ(r->text(QStringLiteral("TP")), QStringLiteral("Emitido"));
    for (const char* col : {"NNN", "NF1", "ECF3"}) EXPECT_EQ(r->text(QString::fromLatin1(col)), c->T2) << col;
    EXPECT_EQ(r->text(QStringLiteral("ECF1")), QStringLiteral("100"));
    EXPECT_EQ(r->text(QStringLiteral("ECF2")), chave);
    EXPECT_EQ(r->text(QStringLiteral("dat")), QStringLiteral("2026-12-17T10:00:05-03:00"));
    EXPECT_EQ(r->text(QStringLiteral("ECF4")), r->text(QStringLiteral("dat")));
    EXPECT_FALSE(r->text(QStringLiteral("dat2")).isEmpty());
    EXPECT_EQ(r->text(QStringLiteral("nf1dt")), c->T2 + QStringLiteral(" 17/12/2026  10:00"));
    EXPECT_EQ(conta(arq::cavoro58(), QStringLiteral("SELECT count(*) FROM GR WHERE Codigo = '000001'")), 2);
    {
        Db lotes = Db::open(arq::cavoro57());
        auto lr = lotes.first(QStringLiteral("SELECT a2 FROM lote WHERE A1 = '0000001'"));
        ASSERT_TRUE(lr);
        EXPECT_EQ(lr->text(QStringLiteral("a2")), QStringLiteral("000001"));
    }

    // The files: the signed note, the batch and the authorised document only.
    EXPECT_EQ(arquivos(QStringLiteral("NFCE")), QStringList{chave + QStringLiteral(".xml")});
    EXPECT_EQ(arquivos(QStringLiteral("NFCE_lotes")), QStringList{QStringLiteral("0000001-env-lot.xml")});
    EXPECT_EQ(arquivos(QStringLiteral("NFCE_autorizadas")), QStringList{QStringLiteral("NFCE_") + chave + QStringLiteral(".xml")});
    const QString proc = e.amb.arquivo(QStringLiteral("NFCE_autorizadas/NFCE_") + chave + QStringLiteral(".xml"));
    EXPECT_EQ(test::validaComXmllint(proc, test::schemasNFe() + QStringLiteral("/procNFe_v4.00.xsd")), QString());
    EXPECT_EQ(test::verificaAssinatura(proc, e.ca, QStringLiteral("infNFe")), QString());
    const QByteArray x = le(proc);
    EXPECT_TRUE(x.contains("<CPF>52998224725</CPF>"));
    EXPECT_TRUE(x.contains("<tpAmb>2</tpAmb>"));
    EXPECT_TRUE(x.contains("<nNF>1</nNF>"));
    EXPECT_TRUE(x.contains("<qCom>2.5000</qCom>") || x.contains("<qCom>2.5</qCom>"));
    EXPECT_TRUE(x.contains("<xProd>NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xProd>"));
    EXPECT_TRUE(x.contains("<vNF>17.50</vNF>"));
    EXPECT_TRUE(x.contains("<vTotTrib>1.77</vTotTrib>"));
    EXPECT_TRUE(x.contains("<CST>60</CST>"));  // product 1: 060
    EXPECT_TRUE(x.contains("<CST>40</CST>"));  // product 2: no CST
    EXPECT_TRUE(x.contains("<qrCode>"));

    // What the chain form's print button and e-mail button hand over for this note.
    const EmissaoDanfe d = emissaoDanfe(*c);
    EXPECT_EQ(d.A1, QStringLiteral("000001"));
    EXPECT_EQ(d.SERIE, QStringLiteral("1"));
    EXPECT_EQ(d.RNFE, chave + QStringLiteral(".xml"));
    EXPECT_EQ(d.NF1, c->T2);
    EXPECT_EQ(d.dhRecbto, QStringLiteral("2026-12-17T10:00:05-03:00"));
    EXPECT_EQ(d.VLR, QStringLiteral("17,50"));
    EXPECT_EQ(d.meucpf, QStringLiteral("52998224725"));
    ASSERT_EQ(d.itens.size(), 2u);
    EXPECT_EQ(d.itens[0].P1, QStringLiteral("2,5"));
    EXPECT_EQ(d.itens[0].P2, QStringLiteral("000001"));
    EXPECT_EQ(d.itens[0].P3, QStringLiteral("Pão de queijo"));
    EXPECT_EQ(d.itens[1].P6, QStringLiteral("7,50"));
    const DadosEmail m = dadosEmail(*c);
    EXPECT_EQ(m.numero, QStringLiteral("000001"));
    EXPECT_EQ(m.chave, chave);
    EXPECT_EQ(m.protocolo, c->T2);
    EXPECT_EQ(m.total, QStringLiteral("17,50"));
    EXPECT_EQ(m.DD1, QStringLiteral("Padaria São João Ltda"));
    EXPECT_EQ(m.DD5, QStringLiteral("11.222.333/0001-81"));

    // Closing after the authorisation empties the item list.
    c->fecha();
    EXPECT_TRUE(l.linhas.empty());
    EXPECT_EQ(l.VLR, QStringLiteral("0"));
    EXPECT_TRUE(l.meucpf.isEmpty());
}

TEST_F(Cadeia, DuasNotasSeguidasTemNumerosEChavesDistintos) {
    QStringList chaves;
    for (int i = 0; i < 2; ++i) {
        ListaItens l;
        preencheDaVenda(l, QStringLiteral("000010"));
        CadeiaNfce* c = nullptr;
        std::unique_ptr<CadeiaNfce> g;
        ASSERT_EQ(emite(l, &c, &g), Fim::Autorizada) << e.amb.dialogos().textos().join(u'|').toStdString();
        EXPECT_EQ(c->A1, QStringLiteral("00000%1").arg(i + 1));
        EXPECT_EQ(c->IDLote, QStringLiteral("000000%1").arg(i + 1));
        chaves << c->RNFE.left(44);
    }
    EXPECT_NE(chaves[0], chaves[1]);
    EXPECT_EQ(proximaNota(), QStringLiteral("000003"));
    EXPECT_EQ(proximoLote(), QStringLiteral("0000003"));
}

TEST_F(Cadeia, RespostasSemAutorizacaoGuardamANotaSemEmitir) {
    // Rejection and denial reached the authority: the rows stay, without a protocol and without
    // the status "Emitido"; no authorised document; the next note takes the next number.
    struct Caso {
        test::Resposta r;
        const char* cStat;
        bool protocoloDaDenegacao;
    } casos[] = {{test::Resposta::Rejeita539, "539", false}, {test::Resposta::Denega110, "110", true}};
    int n = 0;
    for (const auto& caso : casos) {
        ++n;
        e.autoridade->roteiro({caso.r});
        ListaItens l;
        preencheDaVenda(l, QStringLiteral("000010"));
        std::unique_ptr<CadeiaNfce> c;
        ASSERT_EQ(emite(l, nullptr, &c), Fim::NaoAutorizada);
        EXPECT_TRUE(e.amb.dialogos().ultima().startsWith(QString::fromLatin1(caso.cStat) + QStringLiteral(" - ")))
            << e.amb.dialogos().ultima().toStdString();
        EXPECT_TRUE(c->T2.isEmpty());
        auto r = nota(QStringLiteral("00000%1").arg(n));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->text(QStringLiteral("TP")), QString());
        for (const char* col : {"NNN", "NF1", "ECF3", "nf1dt"}) EXPECT_EQ(r->text(QString::fromLatin1(col)), QString()) << col;
        EXPECT_EQ(r->text(QStringLiteral("ECF1")), QString::fromLatin1(caso.cStat));
        EXPECT_EQ(r->text(QStringLiteral("ECF6")).isEmpty(), !caso.protocoloDaDenegacao);
        EXPECT_EQ(r->text(QStringLiteral("lote")), QStringLiteral("000000%1").arg(n));
        EXPECT_TRUE(arquivos(QStringLiteral("NFCE_autorizadas")).isEmpty());
        // The item list is kept for another attempt.
        c->fecha();
        EXPECT_EQ(l.linhas.size(), 2u);
    }
}

TEST_F(Cadeia, FalhaDeTransporteEPrazoGuardamANotaSemEmitir) {
    nfe::defineConexaoSefaz({e.ca, 5000, 1500});
    e.autoridade->atrasoMs = 3000;
    int n = 0;
    for (auto r : {test::Resposta::Http500, test::Resposta::Lenta}) {
        ++n;
        e.autoridade->roteiro({r});
        ListaItens l;
        preencheDaVenda(l, QStringLiteral("000010"));
        std::unique_ptr<CadeiaNfce> c;
        ASSERT_EQ(emite(l, nullptr, &c), Fim::SemResposta);
        const auto& m = e.amb.dialogos().mensagens.back();
        EXPECT_EQ(m.icone, Icone::Critico);
        EXPECT_EQ(m.titulo, QStringLiteral("Erro"));
        EXPECT_TRUE(m.texto.contains(QStringLiteral("Erro Ocorrido"))) << m.texto.toStdString();
        // The note may be known to the authority: its number is never taken again.
        auto row = nota(QStringLiteral("00000%1").arg(n));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->text(QStringLiteral("TP")), QString());
        EXPECT_EQ(row->text(QStringLiteral("NNN")), QString());
        EXPECT_FALSE(row->text(QStringLiteral("RNFE")).isEmpty());
        EXPECT_TRUE(arquivos(QStringLiteral("NFCE_autorizadas")).isEmpty());
    }
    EXPECT_EQ(proximaNota(), QStringLiteral("000003"));
}

TEST_F(Cadeia, NotaInvalidaEDesfeitaEONumeroVolta) {
    // A product with an invalid NCM: the note fails its validation before anything is sent.
    test::gravaProduto(QStringLiteral("000002"), QStringLiteral("2202"));
    ListaItens l;
    preencheDaVenda(l, QStringLiteral("000010"));
    ASSERT_EQ(emite(l), Fim::Desfeita);
    EXPECT_EQ(desfazimentos, 1);
    const auto& m = e.amb.dialogos().mensagens.back();
    EXPECT_EQ(m.icone, Icone::Critico);
    EXPECT_EQ(m.titulo, QStringLiteral("Erro"));
    EXPECT_TRUE(le(e.amb.arquivo(QStringLiteral("ErroLog.txt"))).contains("line "));
    EXPECT_FALSE(nota(QStringLiteral("000001")));
    EXPECT_EQ(conta(arq::cavoro58(), QStringLiteral("SELECT count(*) FROM GR")), 0);
    EXPECT_EQ(conta(arq::cavoro57(), QStringLiteral("SELECT count(*) FROM lote")), 0);
    EXPECT_TRUE(e.autoridade->pedidos().empty());
    EXPECT_EQ(l.linhas.size(), 2u);  // kept for another attempt
    // Mended, the same list takes the same numbers.
    test::gravaProduto(QStringLiteral("000002"), QStringLiteral("22021000"));
    preencheDaVenda(l, QStringLiteral("000010"));
    std::unique_ptr<CadeiaNfce> c;
    ASSERT_EQ(emite(l, nullptr, &c), Fim::Autorizada);
    EXPECT_EQ(c->A1, QStringLiteral("000001"));
    EXPECT_EQ(c->IDLote, QStringLiteral("0000001"));
}

TEST_F(Cadeia, QuantidadeFracionadaEPrecoAbaixoDeUmReal) {
    test::gravaVenda(QStringLiteral("000011"), QDate(2026, 12, 17), QStringLiteral("Consumidor"),
                     {{QStringLiteral("000003"), QStringLiteral("Banana prata"), QStringLiteral("0,335"),
                       QStringLiteral("0,89"), QStringLiteral("0,30")},
                      {QStringLiteral("000001"), QStringLiteral("Bala"), QStringLiteral("3"), QStringLiteral("0,05"),
                       QStringLiteral("0,15")}});
    ListaItens l;
    preencheDaVenda(l, QStringLiteral("000011"));
    EXPECT_EQ(l.VLR, QStringLiteral(",45"));
    EXPECT_EQ(l.linhas[0][cValor], QStringLiteral(",89"));
    std::unique_ptr<CadeiaNfce> c;
    ASSERT_EQ(emite(l, nullptr, &c), Fim::Autorizada) << e.amb.dialogos().textos().join(u'|').toStdString();
    const QByteArray x = le(e.amb.arquivo(QStringLiteral("NFCE_autorizadas/NFCE_") + c->RNFE.left(44) + QStringLiteral(".xml")));
    EXPECT_TRUE(x.contains("<vNF>0.45</vNF>"));
    EXPECT_TRUE(x.contains("<CFOP>5405</CFOP>"));
}

TEST_F(Cadeia, ParadasAntesDoEnvioNaoDeixamNadaPelaMetade) {
    // Each stop before the sending shows the error and leaves no row; the numbers stay free.
    struct Caso {
        const char* coluna;
        const char* valor;
        const char* mensagem;
    } casos[] = {
        {"tc", "A3", "Token do certificado A3 não encontrado"},
        {"tc", "X9", "Tipo de certificado digital inválido"},
        {"nrcsc", "", "O CSC da NFC-e não foi informado"},
        {"uf", "XX", "UF do emitente desconhecida"},
        {"amb", "Teste", "Ambiente da NFC-e inválido"},
        {"sid", "senha-errada", "enha"},
    };
    for (const auto& caso : casos) {
        test::preparaEmitente(e.amb.pasta());
        gravaNfce({{QString::fromLatin1(caso.coluna), QString::fromUtf8(caso.valor)}});
        ListaItens l;
        preencheDaVenda(l, QStringLiteral("000010"));
        ASSERT_EQ(emite(l), Fim::Desfeita) << caso.coluna;
        const auto& m = e.amb.dialogos().mensagens.back();
        EXPECT_TRUE(m.texto.contains(QString::fromUtf8(caso.mensagem))) << m.texto.toStdString();
        EXPECT_EQ(m.titulo, QStringLiteral("Erro"));
        EXPECT_FALSE(m.texto.contains(test::kSenhaA1));
        EXPECT_FALSE(nota(QStringLiteral("000001"))) << caso.coluna;
        EXPECT_EQ(conta(arq::cavoro58(), QStringLiteral("SELECT count(*) FROM GR")), 0);
    }
    EXPECT_TRUE(e.autoridade->pedidos().empty());
    EXPECT_EQ(desfazimentos, 0);
}

TEST_F(Cadeia, NumeracaoParaAntesDoFimEUmaNotaCanceladaConta) {
    {
        Db db = Db::open(arq::cavoro56());
        db.insert(QStringLiteral("NF"), {{QStringLiteral("A1"), QStringLiteral("000041")}, {QStringLiteral("TP"), QStringLiteral("Cancelada")}});
    }
    EXPECT_EQ(proximaNota(), QStringLiteral("000042"));
    {
        Db db = Db::open(arq::cavoro56());
        db.insert(QStringLiteral("NF"), {{QStringLiteral("A1"), QStringLiteral("999998")}, {QStringLiteral("NNN"), QStringLiteral("135260000000001")}});
    }
    ListaItens l;
    preencheDaVenda(l, QStringLiteral("000010"));
    EXPECT_EQ(emite(l), Fim::NaoIniciada);
    EXPECT_TRUE(e.amb.dialogos().ultima().contains(QStringLiteral("chegou ao fim"))) << e.amb.dialogos().ultima().toStdString();
    EXPECT_EQ(conta(arq::cavoro56(), QStringLiteral("SELECT count(*) FROM NF")), 2);
    EXPECT_EQ(conta(arq::cavoro58(), QStringLiteral("SELECT count(*) FROM GR")), 0);
    EXPECT_TRUE(e.autoridade->pedidos().empty());
}
