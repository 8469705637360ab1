#pragma once
// The NFC-e item list before emission (the contract between the sale, the consumer form and the
// emission chain), its fill from a stored sale with the approximate tax, the start form's list
// of stored sales, the consumer's document rules and the delivered municipality tables.
#include "common/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace cavoro::nfce {

// Columns of one line of the item list.
enum Coluna {
    cItem = 0,
    cQuant,
    cProduto,
    cUnid,
    cValor,
    cSubTotal,
    cCodigo,
    cNcm,
    cBarras,
    cCfop,
    cCsosn,
    cTributos,
    cCst,
    kColunas
};

// One payment method of the sale the list was filled from: its name, its credit ("Caixa",
// "Receber"), the amount it paid of the sale and, when the customer handed over more with it, the
// amount handed over (the change is the difference).
struct PagamentoVenda {
    QString forma, credito, valor, recebido;
};

struct ListaItens {
    std::vector<QStringList> linhas;  // kColunas cells each
    QString VLR = QStringLiteral("0");  // note total, "###,###.00"
    QString tt;                         // approximate-tax total, "###,##0.00"
    QString meucpf, END1, END2, END3;   // consumer
    // The sale's discount on the lines of this list ("0" when none) and the sale's payments; a
    // list without payments (not filled from a sale) is paid in cash.
    QString desconto = QStringLiteral("0");
    std::vector<PagamentoVenda> pagamentos;

    // Lines, discount and payments gone, both totals "0"; the consumer stays.
    void esvazia();
    // Appends a line and adds its total and tax to VLR and tt.
    void adiciona(const QStringList& celulas);
};

// The two rates of an NCM in the approximate-tax table as they are read (commas dropped, the
// point as the decimal sign); nullopt when the table has no row for it.
std::optional<Money> somaTaxasIbtp(const QString& ncm);
// Approximate tax of a line: total x (rate 1 + rate 2) / 100, to the cent, half away from zero.
Money impostoAproximado(const Money& total, const Money& somaTaxas);

// Fills the list from the product lines of a stored sale (services left out), starting from zero.
void preencheDaVenda(ListaItens& lista, const QString& numeroVenda);
// The fixed test line (homologation only).
void linhaDeTeste(ListaItens& lista);

// One stored sale of the start form's grid.
struct VendaGuardada {
    QString doc, cliente, valor;
};
// The stored sales of a day, newest number first; all sales (oldest day first) without a day.
std::vector<VendaGuardada> vendasGuardadas(const std::optional<QDate>& dia);

// The consumer's document from the consumer form: "1" CPF (digits typed), "2" CNPJ (the mask
// text). The number without punctuation; "" when none was typed; nullopt with the message
// when the number is refused (incomplete, wrong check digits, eleven equal digits).
struct DocumentoConsumidor {
    std::optional<QString> numero;  // nullopt: keep what the list held (a type other than 1 and 2)
    QString erro;                   // not empty: refused
};
DocumentoConsumidor documentoConsumidor(const QString& tipo, const QString& cpf, const QString& cnpjMascara);
// The three consumer lines of the item list.
QString linhaEndereco(const QString& rua, const QString& numero, const QString& bairro);

// Municipality names (distinct, in order) and the code of a state and name (compared in capitals).
QStringList municipios();
QString codigoMunicipio(const QString& uf, const QString& nome);
// Builds muni.Mdb and cavoro62.Mdb from a municipality list when their table is empty: the IBGE
// extract (state code, state name, municipality code, name, tab-separated) or a "UF;MUNICIPIO;
// CODIGO" text. Without a file argument the program folder's "municipios-ibge.txt" is used.
// Returns the number of rows written (0 when the tables were already filled or no list exists).
int garanteMunicipios(const QString& arquivo = {});

// Builds ibtp.Mdb from an official IBPT CSV (codigo;ex;tipo;descricao;nacionalfederal;...;
// estadual;...) when the table is empty. Returns the rows written.
int importaIbpt(const QString& arquivoCsv);

}  // namespace cavoro::nfce
