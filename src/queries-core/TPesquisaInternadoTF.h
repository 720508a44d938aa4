#pragma once

namespace corvalis {

// Which patients the admission search offers first: admitted ones, or all.
enum class TPesquisaInternadoTF { tpiInternado, tpiTodos };

// The result kind callers ask of the admission search; every caller asks for
// the admission and the search behaves the same either way.
enum class TTipoResult { trCliente, trInternacao };

} // namespace corvalis
