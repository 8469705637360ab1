/*
 * Builds the item list a note is emitted from and keeps the lookup tables this needs. A saved sale
 * becomes cells of text: its product lines are renumbered, priced where possible so that quantity
 * times unit price gives the amount charged, completed from the product file and given an
 * approximate tax. The discount comes after all lines are in, because it is shared over their
 * totals, and the taxes are then worked out again. The rest checks the consumer's document, finds
 * municipality codes, and fills the municipality and tax-rate tables while they are empty.
 */
#include "fiscal/nfce_itens.h"

#include "cash/arquivos.h"
#include "cash/formas_regras.h"
#include "catalogue/arquivos.h"
#include "common/db.h"
#include "common/ui/procedures.h"
#include "common/programfolder.h"
#include "fiscal/arquivos.h"
#include "fiscal/nfce_valores.h"
#include "fiscal/nfe_comum.h"
#include "sales/arquivos.h"

#include <QFile>
#include <QSet>
#include <QTextStream>

namespace cavoro::nfce {

// Resets the lines, payments, discount and both totals; the consumer fields keep what they hold.
// The totals become "0" and not empty text, as adiciona reads them back as amounts.
void ListaItens::esvazia() {
    linhas.clear();
    desconto = QStringLiteral("0");
    pagamentos.clear();
    VLR = QStringLiteral("0");
    tt = QStringLiteral("0");
}

// Short rows are padded to kColunas so that the cells can be indexed without a check. The totals
// live as text and are parsed and formatted again on each call: "0" plus a subtotal of "12,50" and
// then one of "3,00" ends at "15,50".
void ListaItens::adiciona(const QStringList& celulas) {
    QStringList l = celulas;
    while (l.size() < kColunas) l << QString();
    linhas.push_back(l);
    VLR = (Money::fromText(VLR) + Money::fromText(l[cSubTotal])).format(u"###,###.00");
    tt = (Money::fromText(tt) + Money::fromText(l[cTributos])).format(u"###,##0.00");
}

namespace {

// A rate as the table writes it: commas dropped, the point is the decimal sign.
Money taxa(QString t) {
    // The order matters: "1,234.56" becomes "1234.56" and then "1234,56". Swapping the two steps
    // would remove the decimal sign as well.
    t.remove(u',');
    t.replace(u'.', u',');
    return Money::fromText(t);
}

}  // namespace

// Adds the two rates stored for the NCM, so "13.45" and "18.00" give 31,45. No value means that
// the code is not in the table, which callers keep apart from a rate of zero.
std::optional<Money> somaTaxasIbtp(const QString& ncm) {
    Db db = Db::open(arq::ibtp());
    auto r = db.first(QStringLiteral("SELECT a1, a2 FROM ibtp WHERE Codigo = ? LIMIT 1"), {ncm});
    if (!r) return std::nullopt;
    return taxa(r->text(QStringLiteral("a1"))) + taxa(r->text(QStringLiteral("a2")));
}

Money impostoAproximado(const Money& total, const Money& somaTaxas) {
    return total.percentCentavo(somaTaxas);
}

// The list is emptied before the sale is read, so an unknown number leaves it empty instead of
// showing the previous sale. `totais` and `naNota` run in step with the sale's rows, while `taxas`
// runs in step with the list, so their indexes differ once a service line has been skipped.
void preencheDaVenda(ListaItens& lista, const QString& numeroVenda) {
    lista.esvazia();
    Db vendas = Db::open(arq::cavoro13());
    const auto linhas = vendas.query(
        // In the sale's order, the first line sold first, also for a sale stored last line first.
        QStringLiteral("SELECT item, quantidade, produto, unitario, total, codigo, dd2 FROM cada WHERE doc = ? "
                       "ORDER BY CAST(item AS INTEGER), rowid"),
        {numeroVenda});
    if (linhas.empty()) return;
    Db produtos = Db::open(arq::cavoro6());
    std::vector<Money> totais;   // every line of the sale, services included
    std::vector<bool> naNota;    // whether the line is a product, which the note carries
    std::vector<std::optional<Money>> taxas;  // per line of the list: the NCM's rates, when the table has them
    for (const Row& v : linhas) {
        const QString codigo = v.text(QStringLiteral("codigo"));
        totais.push_back(v.money(QStringLiteral("total")));
        // A code starting with a capital S marks a service. Its total is already in `totais`,
        // because it takes its share of the discount even though the note leaves it out.
        naNota.push_back(!codigo.startsWith(u'S'));
        if (!naNota.back()) continue;  // a service line
        QStringList c;
        for (int i = 0; i < kColunas; ++i) c << QString();
        // The note's items are numbered 1, 2, 3... in the order sold: a service line left out
        // leaves no gap (an authority refuses a number out of sequence).
        c[cItem] = QString::number(lista.linhas.size() + 1);
        c[cQuant] = v.text(QStringLiteral("quantidade"));
        c[cProduto] = v.text(QStringLiteral("produto"));
        c[cCodigo] = codigo;
        // The unit price keeps its decimals and the line total is the note's own: quantity x
        // unit price to the cent.
        QString unitario = v.text(QStringLiteral("unitario"));
        const Money guardado = v.money(QStringLiteral("total")).rounded(2, Money::Rounding::HalfAwayFromZero);
        std::optional<Money> calculado = totalDoItem(c[cQuant], unitario);
        // For a quantity of 1000, a stored price of 0,01 and a total of 5,00, the product is 10,00
        // and does not match. The price derived from the total is 0,005, which multiplies back to
        // 5,00 and is taken. A derived price that fails this second test is dropped and the stored
        // one stays.
        if (!calculado || *calculado != guardado) {
            // A unit price rounded for display (a sale line priced below a cent): the note keeps
            // the amount charged, with the unit price that gives it.
            const QString exato = unitarioDoTotal(c[cQuant], guardado);
            const auto t = exato.isEmpty() ? std::nullopt : totalDoItem(c[cQuant], exato);
            if (t && *t == guardado) {
                unitario = exato;
                calculado = t;
            }
        }
        // The stored total is used only when quantity and price gave no result at all.
        const Money total = calculado.value_or(v.money(QStringLiteral("total")));
        c[cValor] = formataUnitario(unitario);
        c[cSubTotal] = total.format(u"###,###.00");
        // A product that is not found leaves these cells empty, and the "5102" default is then not
        // applied either.
        if (auto p = produtos.first(QStringLiteral("SELECT a4, a14, a2, x1, x2, A31 FROM cada WHERE cd = ? LIMIT 1"),
                                    {codigo})) {
            c[cUnid] = p->text(QStringLiteral("a4"));
            c[cNcm] = p->text(QStringLiteral("a14"));
            c[cBarras] = p->text(QStringLiteral("a2"));
            c[cCfop] = p->text(QStringLiteral("x1"));
            if (c[cCfop].isEmpty()) c[cCfop] = QStringLiteral("5102");
            c[cCsosn] = p->text(QStringLiteral("x2"));
            c[cCst] = p->text(QStringLiteral("A31"));
        }
        c[cTributos] = QStringLiteral("0");
        // Pushed even when the NCM has no rates, so that taxas[i] keeps belonging to
        // lista.linhas[i]; the cell then stays at "0".
        taxas.push_back(somaTaxasIbtp(c[cNcm]));
        if (taxas.back()) c[cTributos] = impostoAproximado(total, *taxas.back()).format(u"###,##0.00");
        lista.adiciona(c);
    }
    // A sale of services only ends here with an empty list, without discount or payments.
    if (lista.linhas.empty()) return;

    // The sale's discount (the header repeats it on every row), shared over all its lines as the
    // reports share it; the note takes the products' shares, service lines being left out of it.
    const Row& cab = linhas.front();
    const Money desconto = cab.money(QStringLiteral("dd2"));
    if (desconto > Money()) {
        // If a product and a service get shares of 6,00 and 4,00 from a discount of 10,00, the
        // note's discount is 6,00.
        const std::vector<Money> partes = reparteCentavos(desconto, totais);
        Money parte;
        for (size_t i = 0; i < partes.size(); ++i)
            if (naNota[i]) parte += partes[i];
        // Must be set before valoresDaNota, which receives the discount only through the list.
        lista.desconto = parte.format(u"###,##0.00");
        // The approximate tax is on what the consumer pays for each item: its value after its
        // share of the discount, spread as the note spreads it.
        const ValoresNota v = valoresDaNota(lista);
        // One discount share per line is needed to index safely; otherwise the taxes worked out
        // before the discount stay in place.
        if (v.vDesc.size() == lista.linhas.size()) {
            Money soma;
            for (size_t i = 0; i < lista.linhas.size(); ++i) {
                QStringList& l = lista.linhas[i];
                // An item of 50,00 with a discount share of 5,00 and rates adding up to 30 is
                // taxed on 45,00, giving 13,50 instead of 15,00. Lines without rates keep "0".
                if (taxas[i]) l[cTributos] = impostoAproximado(v.vProd[i] - v.vDesc[i], *taxas[i]).format(u"###,##0.00");
                soma += Money::fromText(l[cTributos]);
            }
            // Replaces the sum built up by adiciona, which was made from the taxes before the
            // discount.
            lista.tt = soma.format(u"###,##0.00");
        }
    }
    // The sale's payment methods, in the order they were booked.
    Db pagamentos = Db::open(arq::cavoro24());
    const Db formas = Db::open(arq::cavoro10());
    pagamentos.forEach(QStringLiteral("SELECT forma, valor, recebido FROM cada WHERE nrvenda = ? ORDER BY rowid"), {numeroVenda},
                       [&](const Row& p) {
                           const QString forma = p.text(QStringLiteral("forma"));
                           // The credit text is left empty when the method has none; the amounts
                           // are passed on as stored text.
                           lista.pagamentos.push_back({forma, formas::creditoDaForma(formas, forma).value_or(QString()),
                                                       p.text(QStringLiteral("valor")), p.text(QStringLiteral("recebido"))});
                       });
}

void linhaDeTeste(ListaItens& lista) {
    lista.esvazia();
    // Bypasses adiciona, so the row must carry all its cells in column order and the two totals
    // below must be set by hand to agree with it.
    lista.linhas.push_back({QStringLiteral("01"), QStringLiteral("01"),
                            QStringLiteral("NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"),
                            QStringLiteral("PC"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                            QStringLiteral("42010090"), QStringLiteral("7891024039885"), QStringLiteral("5102"), QString(),
                            QStringLiteral("1"), QString()});
    lista.VLR = QStringLiteral("1,00");
    lista.tt = QStringLiteral("1,00");
}

// With a day the sales come by descending number; without one, every sale comes by date and then
// number. DISTINCT merges the rows of a sale only while their date, customer and total are the
// same.
std::vector<VendaGuardada> vendasGuardadas(const std::optional<QDate>& dia) {
    Db db = Db::open(arq::cavoro13());
    std::vector<Row> r;
    // One row per sale: the header is repeated on every item row.
    if (dia)
        r = db.query(QStringLiteral("SELECT DISTINCT data, cliente, totalorca, doc FROM cada WHERE data BETWEEN ? AND ? "
                                    "ORDER BY doc DESC"),
                     {*dia, *dia});
    else
        r = db.query(QStringLiteral("SELECT DISTINCT data, cliente, totalorca, doc FROM cada ORDER BY data, doc"));
    std::vector<VendaGuardada> v;
    v.reserve(r.size());
    for (const Row& x : r)
        v.push_back({x.text(QStringLiteral("doc")), x.text(QStringLiteral("cliente")),
                     x.money(QStringLiteral("totalorca")).format(u"###,##0.00")});
    return v;
}

// An empty document is accepted and returns no error, as does a type other than "1" or "2". When
// `erro` is set, `numero` still holds what was typed without its mask signs.
DocumentoConsumidor documentoConsumidor(const QString& tipo, const QString& cpf, const QString& cnpjMascara) {
    DocumentoConsumidor d;
    if (tipo == u"1") {
        QString n = cpf;
        n.remove(u'.').remove(u'-').remove(u'_').remove(u' ');
        d.numero = n;
        if (n.isEmpty()) return d;
        // Eleven equal digits, such as 11111111111, satisfy the check-digit arithmetic and so need
        // a test of their own.
        if (n.size() != 11) d.erro = QStringLiteral("CPF incompleto.");
        else if (validacpf(n) != u"True" || n == QString(11, n[0])) d.erro = QStringLiteral("CPF errado.");
    } else if (tipo == u"2") {
        QString n = cnpjMascara;
        n.remove(u'.').remove(u'/').remove(u'-').remove(u'_');
        const QString digitos = n.trimmed();
        d.numero = n;
        if (digitos.isEmpty()) {
            d.numero = QString();
            return d;
        }
        // Only the ends were trimmed, so a gap left in the mask is still a blank: "12
        // 45678/0001-95" has 14 characters without its signs and is caught by the search for a
        // blank, not by the length.
        if (digitos.size() != 14 || digitos.contains(u' ')) d.erro = QStringLiteral("CNPJ incompleto.");
        else if (!validacnpj(digitos)) d.erro = QStringLiteral("CNPJ errado.");
        else d.numero = digitos;
    }
    return d;
}

// "Rua A", "10" and "Centro" give "Rua A 10  Centro". The separators are written even when a part
// is empty.
QString linhaEndereco(const QString& rua, const QString& numero, const QString& bairro) {
    return rua + u' ' + numero + QStringLiteral("  ") + bairro;
}

// The table is filled first if it is empty. Grouping by the key lists a name once, even when
// several states have a municipality so called.
QStringList municipios() {
    garanteMunicipios();
    Db db = Db::open(arq::cavoro62());
    QStringList l;
    db.forEach(QStringLiteral("SELECT MUNICIPIO FROM MUNI GROUP BY MUNICIPIO_k ORDER BY MUNICIPIO_k"), {},
               [&](const Row& r) { l << r.text(QStringLiteral("MUNICIPIO")); });
    return l;
}

// The state is needed because names repeat between states. chave() brings the typed name to the
// form of the stored key; a blank argument and a name not found both give empty text.
QString codigoMunicipio(const QString& uf, const QString& nome) {
    if (uf.isEmpty() || nome.isEmpty()) return {};
    Db db = Db::open(arq::muni());
    auto r = db.first(QStringLiteral("SELECT CODIGO FROM MUNI WHERE UF = ? AND MUNICIPIO_k = chave(?) LIMIT 1"),
                      {uf.toUpper(), nome.toUpper()});
    return r ? r->text(QStringLiteral("CODIGO")) : QString();
}

// Fills whichever of the two municipality tables is empty and leaves a filled one alone. Returns
// the number of entries read from the file, or 0 when both tables had rows or the file could not
// be opened.
int garanteMunicipios(const QString& arquivo) {
    const QString origem = arquivo.isEmpty() ? caminho(QStringLiteral("municipios-ibge.txt")) : arquivo;
    Db muni = Db::open(arq::muni());
    Db lista = Db::open(arq::cavoro62());
    const bool muniVazio = muni.scalar(QStringLiteral("SELECT count(*) FROM MUNI")).toLongLong() == 0;
    const bool listaVazia = lista.scalar(QStringLiteral("SELECT count(*) FROM MUNI")).toLongLong() == 0;
    if (!muniVazio && !listaVazia) return 0;
    QFile f(origem);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
    struct M {
        QString uf, nome, codigo;
    };
    std::vector<M> linhas;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString l = in.readLine();
        if (l.contains(u'\t')) {
            // IBGE extract: state code, state name, municipality code (5 digits), name.
            const QStringList c = l.split(u'\t');
            if (c.size() < 4) continue;
            const QString uf = nfe::siglaUF(c[0].trimmed().toInt());
            if (uf.isEmpty()) continue;
            // The full code is the state code followed by the municipality's five digits: "35" and
            // "50308" give "3550308", stored under SP.
            linhas.push_back({uf, c[3].trimmed().toUpper(), c[0].trimmed() + c[2].trimmed()});
        } else {
            const QStringList c = l.split(u';');
            // The other layout is state;name;code, with the complete code in the third field; its
            // heading row starts with "UF".
            if (c.size() < 3 || c[0] == u"UF") continue;
            linhas.push_back({c[0].trimmed().toUpper(), c[1].trimmed().toUpper(), c[2].trimmed()});
        }
    }
    // Deleting and inserting share one transaction, so a failure halfway does not leave a partly
    // filled table, which the next call would take for a complete one.
    auto grava = [&](Db& db) {
        Transaction t(db);
        db.exec(QStringLiteral("DELETE FROM MUNI"));
        for (const M& m : linhas)
            db.insert(QStringLiteral("MUNI"), {{QStringLiteral("UF"), m.uf}, {QStringLiteral("MUNICIPIO"), m.nome}, {QStringLiteral("CODIGO"), m.codigo}});
        t.commit();
    };
    if (muniVazio) grava(muni);
    if (listaVazia) grava(lista);
    return int(linhas.size());
}

// Loads the rates only into an empty table; with rows present it returns 0 and changes nothing, so
// newer rates need the table emptied first.
int importaIbpt(const QString& arquivoCsv) {
    Db db = Db::open(arq::ibtp());
    if (db.scalar(QStringLiteral("SELECT count(*) FROM ibtp")).toLongLong() > 0) return 0;
    QFile f(arquivoCsv);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Latin1);
    const QStringList cab = in.readLine().split(u';');
    const int iCod = cab.indexOf(QStringLiteral("codigo")), iTipo = cab.indexOf(QStringLiteral("tipo")),
              iEx = cab.indexOf(QStringLiteral("ex")), iFed = cab.indexOf(QStringLiteral("nacionalfederal")),
              iEst = cab.indexOf(QStringLiteral("estadual"));
    // Columns are found by heading, so their order is free. The code and both rates are required,
    // while "tipo" and "ex" filter rows only when present.
    if (iCod < 0 || iFed < 0 || iEst < 0) return 0;
    int n = 0;
    Transaction t(db);
    while (!in.atEnd()) {
        const QStringList c = in.readLine().split(u';');
        // Protects the direct indexing of the three required columns below; the optional ones go
        // through value(), which gives empty text when the row is too short.
        if (c.size() <= std::max({iCod, iFed, iEst})) continue;
        if (iTipo >= 0 && c.value(iTipo) != u"0") continue;  // NCM rows only
        if (iEx >= 0 && !c.value(iEx).trimmed().isEmpty()) continue;  // exceptions of an NCM
        QString a1 = c[iFed].trimmed(), a2 = c[iEst].trimmed();
        // The table keeps a point as decimal sign because taxa() drops commas: "13,45" stored as
        // it came would be read back as 1345.
        a1.replace(u',', u'.');
        a2.replace(u',', u'.');
        db.exec(QStringLiteral("INSERT INTO ibtp (Codigo, a1, a2) VALUES (?, ?, ?)"), {c[iCod].trimmed(), a1, a2});
        ++n;
    }
    t.commit();
    return n;
}

}  // namespace cavoro::nfce
