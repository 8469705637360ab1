/*
 * Shows one stored note, prints its DANFE again and deletes it. preenche() puts the stored texts
 * into labels, hidden controls and the grid, and the reprint reads them back from there rather
 * than from the database. The controls are therefore the window's state, and preenche() has to run
 * before reimprime() or apaga() has a note to work on. Deletion passes a chain of checks, any of
 * which ends it with the window still open.
 */
#include "fiscal/nfce_ver.h"

#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/rights.h"
#include "common/clock.h"
#include "fiscal/email2.h"
#include "fiscal/nfce_regras.h"

namespace cavoro {

namespace {
QString dinheiro(const QString& t) { return Money::fromText(t).format(u"###,##0.00"); }
}  // namespace

nfce_ver::nfce_ver() : JanelaNfce(QStringLiteral("nfce_ver"), QStringLiteral("NFC-e - Ver"), 1000, 640) {
    Image7 = barra(QStringLiteral("Image7"));
    A1 = valor(QStringLiteral("A1"), QStringLiteral("NÚMERO:"), 20, 60, 120);
    A2 = valor(QStringLiteral("A2"), QStringLiteral("DATA:"), 150, 60, 120);
    A3 = valor(QStringLiteral("A3"), QStringLiteral("USUÁRIO:"), 280, 60, 180);
    A4 = valor(QStringLiteral("A4"), QStringLiteral("CPF/CNPJ:"), 470, 60, 180);
    A5 = valor(QStringLiteral("A5"), QStringLiteral("AUTORIZAÇÃO:"), 660, 60, 320);
    A6 = valor(QStringLiteral("A6"), QStringLiteral("SUB TOTAL:"), 20, 110, 120);
    des = valor(QStringLiteral("des"), QStringLiteral("DESCONTO:"), 150, 110, 120);
    TD = valor(QStringLiteral("TD"), QStringLiteral("TOTAL:"), 280, 110, 180);
    A7 = valor(QStringLiteral("A7"), QStringLiteral("XML:"), 470, 110, 510);
    // tri, nf1dt and xx1 to xx5 stay hidden: they carry values from preenche() to
    // cabecalhoReimpressao().
    tri = new QLabel(this);
    tri->setObjectName(QStringLiteral("tri"));
    tri->hide();
    TIMPO = new QLineEdit(this);
    TIMPO->setObjectName(QStringLiteral("TIMPO"));
    TIMPO->hide();
    nf1dt = new QLineEdit(this);
    nf1dt->setObjectName(QStringLiteral("nf1dt"));
    nf1dt->hide();
    // Holding the addresses of the members lets one loop create the boxes and assign each to its
    // own pointer.
    QLineEdit** xs[] = {&xx1, &xx2, &xx3, &xx4, &xx5};
    for (int i = 0; i < 5; ++i) {
        *xs[i] = new QLineEdit(this);
        (*xs[i])->setObjectName(QStringLiteral("xx%1").arg(i + 1));
        (*xs[i])->hide();
    }
    // The column order is a contract: preenche() adds cells in it and reimprime() reads them by
    // index, so a moved column must change in all three places.
    Grid1 = new Grade(QStringLiteral("Grid1"),
                      {QStringLiteral("Quant."), QStringLiteral("Produto"), QStringLiteral("Unid"), QStringLiteral("Valor"),
                       QStringLiteral("Sub Total"), QStringLiteral("Código"), QStringLiteral("NCM"), QStringLiteral("Código de barras"),
                       QStringLiteral("S.T."), QStringLiteral("Tributos")},
                      this);
    Grid1->setGeometry(20, 170, 960, 360);
    Image1 = new Figura(QStringLiteral("Image1"), QStringLiteral("IMPRIMIR"), this);
    Image1->setGeometry(20, 550, 200, 60);
    Image4 = new Figura(QStringLiteral("Image4"), QStringLiteral("APAGAR"), this);
    Image4->setGeometry(240, 550, 200, 60);
    // The lambda drops the bool that clicked carries and calls reimprime() with its defaults,
    // which means the preview.
    connect(Image1, &QPushButton::clicked, this, [this] { reimprime(); });
    connect(Image4, &QPushButton::clicked, this, &nfce_ver::apaga);
}

void nfce_ver::carrega() {
    centraliza(this);
    Grid1->limpa();
}

void nfce_ver::preenche(const NotaGuardada& n, const QString& numero) {
    // For a note that was not found the header keeps its former texts, while the grid and tri
    // below are replaced in either case.
    if (n.achou) {
        const Row& r = n.nota;
        const auto t = [&](const char* c) { return r.text(QLatin1String(c)); };
        A1->setText(numero);
        A2->setText(t("a7"));
        A3->setText(t("USU"));
        A4->setText(t("a6"));
        A5->setText(t("ECF3"));
        A6->setText(dinheiro(t("a140")));
        A7->setText(t("RNFE"));
        des->setText(dinheiro(t("desconto")));
        // The total is worked out here as subtotal less discount, so 100,00 with 10,00 off shows
        // 90,00. Without a stored subtotal TD is left untouched.
        if (!t("a140").isEmpty())
            TD->setText((Money::fromText(t("a140")) - Money::fromText(t("desconto"))).format(u"###,##0.00"));
        TIMPO->setText(dinheiro(t("TIMPO")));
        nf1dt->setText(t("nf1dt"));
        xx1->setText(t("a5"));
        xx2->setText(t("a6"));
        xx3->setText(t("a8"));
        xx4->setText(t("a9"));
        xx5->setText(t("a12"));
    }
    Grid1->limpa();
    for (const ItemGuardado& i : n.itens)
        Grid1->adiciona({i.quantidade, i.descricao, i.unidade, i.unitario, i.total, i.codigo, i.ncm, i.barras, i.st, i.tributos});
    tri->setText(n.itens.empty() ? QStringLiteral("0") : n.tributos.format(u"###,##0.00"));
    Grid1->listra();
}

Fields nfce_ver::cabecalhoReimpressao(const QString& serie) {
    // Labels nobody filled would print as blanks, so they become "0"; this changes the window's
    // own labels too.
    if (A6->text().isEmpty()) A6->setText(QStringLiteral("0"));
    if (TD->text().isEmpty()) TD->setText(QStringLiteral("0"));
    const QString chave = A7->text().left(44);
    // Keys are column names of the print table and do not match the controls of similar name:
    // column A3 takes the number from A1, A6 takes the key from A7, and TIMPO takes tri rather
    // than the TIMPO box.
    return {
        {QStringLiteral("TIMPO"), tri->text()},
        {QStringLiteral("x1"), DD1},
        {QStringLiteral("x2"), DD2},
        {QStringLiteral("x3"), DD3},
        {QStringLiteral("x4"), DD4},
        {QStringLiteral("x5"), linhaCnpj(DD5)},
        {QStringLiteral("x6"), DD6},
        {QStringLiteral("a11"), QStringLiteral("CNPJ: ") + DD5 + QStringLiteral(" - I.E.: ") + DD6},
        {QStringLiteral("a9"), DD6},
        {QStringLiteral("A61"), QString()},
        {QStringLiteral("A29"), A6->text()},
        {QStringLiteral("V20"), TD->text()},
        {QStringLiteral("A3"), A1->text()},
        {QStringLiteral("A4"), serie},
        {QStringLiteral("A14"), A2->text()},
        {QStringLiteral("NF1"), nf1dt->text()},
        {QStringLiteral("xX1"), xx1->text()},
        {QStringLiteral("xX2"), xx2->text()},
        {QStringLiteral("xX3"), xx3->text()},
        {QStringLiteral("xX4"), xx4->text()},
        {QStringLiteral("xX5"), xx5->text()},
        {QStringLiteral("a12"), A4->text()},
        {QStringLiteral("a13"), xx1->text()},
        {QStringLiteral("DESCONTO"), des->text()},
        {QStringLiteral("A6"), chave},
        {QStringLiteral("A70"), chave},
    };
}

// Works in two stages: the header and items are written to the print table first, and
// mostraDanfe() then shows them. If the first stage fails the result is false and nothing is
// shown, so an export must test the return value.
bool nfce_ver::reimprime(DestinoDanfe destino, const QString& arquivoPdf) {
    if (!tenta(QStringLiteral("Não foi possível preparar o DANFE."), [&] {
        const ConfigNfce c = leConfigNfce();
        // With empty settings the issuer fields keep whatever they held before.
        if (!c.vazio) {
            DD1 = c.nome;
            DD2 = c.endereco;
            DD3 = c.linhaCidade();
            DD4 = c.linhaFone();
            DD5 = c.cnpj;
            DD6 = c.ie;
        }
        std::vector<ItemDanfe> itens;
        // The print wants the code second, but the grid keeps it in column 5, hence the jump in
        // the indexes.
        for (int i = 0; i < Grid1->rowCount(); ++i)
            itens.push_back({Grid1->texto(i, 0), Grid1->texto(i, 5), Grid1->texto(i, 1), Grid1->texto(i, 2), Grid1->texto(i, 3),
                             Grid1->texto(i, 4)});
        gravaDanfe(cabecalhoReimpressao(c.serie), itens);
    })) return false;
    return mostraDanfe(destino, A7->text().left(44), arquivoPdf);
}

void nfce_ver::apaga() {
    const QString numero = A1->text();
    QString impedimento;
    // Whether the note may be deleted at all is settled before the user's right is checked or a
    // confirmation asked, so nobody confirms a deletion that cannot happen.
    if (!tenta([&] { impedimento = impedimentoExclusao(numero); })) return;
    if (!impedimento.isEmpty()) {
        msg(impedimento);
        return;
    }
    if (!direito(area::NotaFiscal, operacao::Apagar)) return;
    msg(QStringLiteral("Atenção: Nunca apague uma  NFC-e emitida em ambiente de Produção."));
    if (!confirma(QStringLiteral("Confirma exclusão?"))) return;
    // A failed deletion returns here and leaves the window open on the note; the window unloads
    // only after success.
    if (!tenta(QStringLiteral("A NFC-e não foi apagada."), [&] { apagaNota(numero); })) return;
    msg(QStringLiteral("Operação realizada com sucesso."));
    descarrega();
}

}  // namespace cavoro
