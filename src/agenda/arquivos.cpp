/*
 * Describes the agenda file as one table whose column names the SQL in the agenda rules repeats,
 * so a renaming must reach both.
 */
#include "agenda/arquivos.h"

namespace cavoro::arq {

const FileLayout& cavoro16() {
    static const FileLayout f{"cavoro16.Mdb",
        {Table{.name = "cada",
            .columns = {
             {"cd", Kind::Code},
             {"data", Kind::Date},
             {"hora", Kind::Text},
             {"cliente", Kind::Text},
             {"fone", Kind::Text},
             {"tarefa", Kind::Memo}},
            .indexes = {{"data"}, {"cd"}}}}};
    return f;
}

}  // namespace cavoro::arq
