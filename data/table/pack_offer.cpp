#include "data/table/pack_offer.h"

#include "screen/core/drawing.h"
#include "screen/core/window_stack.h"
#include "screen/widgets/yes_no_prompt.h"

namespace data {

bool offer_pack() {
  constexpr std::int16_t kScreenRow = 24;  // 1-based: the 24th line, where messages go
  CREATE_W(kScreenRow, 1, 1, 80);
  SET_W(1, ' ');
  DISP_W(1, 10, 6, "%s", "Do you want to PACK the file?  ");
  const bool yes = YN_W(1, 41, 2, 0, 1, 0) != 0;
  DELETE_W();
  return yes;
}

}  // namespace data
