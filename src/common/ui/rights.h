#pragma once
// Who is signed in and what they may do. The main window shows `usuario` and keeps the rights
// grid; both live here so that every area can run the check without reaching into the shell.
#include <QString>
#include <vector>

namespace cavoro {

struct Direito {
    QString modulo;     // area key, e.g. "VENDAS" or "CONTAS A  RECEBER" (two blanks)
    QString operacao;   // "ACESSO", "GRAVAR", "APAGAR" or "EDITAR"
    QString permissao;  // "SIM" or "NÃO"
};

class Sessao {
public:
    static Sessao& atual();

    // The signed-in user's name as typed at sign-in; empty when nobody signed in.
    const QString& usuario() const { return usuario_; }
    void defineUsuario(const QString& nome) { usuario_ = nome; }
    // The signed-in user's code in the users table (for refreshing their own rights).
    const QString& codigo() const { return codigo_; }
    void defineCodigo(const QString& cd) { codigo_ = cd; }

    // The rights grid: the user's rows in the order the users table returned them.
    const std::vector<Direito>& grade() const { return grade_; }
    // Fills the grid: header row alone, then one row per users-table row in the order read.
    void preencheGrade(std::vector<Direito> linhas) { grade_ = std::move(linhas); }

    // Forgets everything (tests; a new sign-in).
    void limpa();

private:
    QString usuario_;
    QString codigo_;
    std::vector<Direito> grade_;
};

// The rule alone: true when the grid allows (modulo, operacao) for a signed-in `usuario`.
bool permitido(const QString& usuario, const std::vector<Direito>& grade, const QString& modulo,
               const QString& operacao);

// The refusal message of the rights check.
QString mensagemRecusa(const QString& usuario);

// The rights check before a guarded command: allowed, or the refusal message shown and false.
bool direito(const QString& modulo, const QString& operacao);

// The delete picture of a list: the right to delete in `modulo`, then the warning "ATENÇÃO - AVISO
// DE  EXCLUSÃO." and the question `pergunta`. True when the user may delete and said yes.
bool confirmaExclusao(const QString& modulo, const QString& pergunta);

// The areas of the rights grid, exactly as stored (note the two blanks of CONTAS A  RECEBER), and
// the operations.
namespace area {
inline const QString Orcamento = QStringLiteral("ORÇAMENTO");
inline const QString Vendas = QStringLiteral("VENDAS");
inline const QString OrdServicos = QStringLiteral("ORD.SERVIÇOS");
inline const QString NotaFiscal = QStringLiteral("NOTA FISCAL");
inline const QString Caixa = QStringLiteral("CAIXA");
inline const QString FluxoDeCaixa = QStringLiteral("FLUXO DE CAIXA");
inline const QString ContasAPagar = QStringLiteral("CONTAS A PAGAR");
inline const QString ContasAReceber = QStringLiteral("CONTAS A  RECEBER");
inline const QString ReciboAvulso = QStringLiteral("RECIBO AVULSO");
inline const QString Resultados = QStringLiteral("RESULTADOS");
inline const QString BoletoBancario = QStringLiteral("BOLETO BANCÁRIO");
inline const QString Clientes = QStringLiteral("CLIENTES");
inline const QString Fornecedores = QStringLiteral("FORNECEDORES");
inline const QString Produtos = QStringLiteral("PRODUTOS");
inline const QString Servicos = QStringLiteral("SERVIÇOS");
inline const QString Usuarios = QStringLiteral("USUÁRIOS");
inline const QString Empresa = QStringLiteral("EMPRESA");
inline const QString Estoque = QStringLiteral("ESTOQUE");
inline const QString Agenda = QStringLiteral("AGENDA");
inline const QString Sms = QStringLiteral("SMS");
inline const QString LojaVirtual = QStringLiteral("LOJA VIRTUAL");
inline const QString Relatorios = QStringLiteral("RELATÓRIOS");
}  // namespace area
namespace operacao {
inline const QString Acesso = QStringLiteral("ACESSO");
inline const QString Gravar = QStringLiteral("GRAVAR");
inline const QString Apagar = QStringLiteral("APAGAR");
inline const QString Editar = QStringLiteral("EDITAR");
}  // namespace operacao

}  // namespace cavoro
