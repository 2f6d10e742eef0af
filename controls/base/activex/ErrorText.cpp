/*
 * Maps a runtime error number to its standard Chinese message text; any number not in the table
 * gets the generic application-defined or object-defined error text.
 */
#include "ErrorText.h"

namespace albrix {

std::wstring StandardErrorText(long number) {
  switch (number) {
    case 5: return L"无效的过程调用或参数";
    case 6: return L"溢出";
    case 7: return L"内存不足";
    case 9: return L"下标越界";
    case 13: return L"类型不匹配";
    case 14: return L"字符串空间不足";
    case 51:
      return L"内部错误";
    case 380: return L"无效的属性值";
    case 381: return L"无效的属性数组索引";
    case 382: return L"运行时不支持设置该属性";
    default: return L"应用程序定义或对象定义错误";
  }
}

}  // namespace albrix
