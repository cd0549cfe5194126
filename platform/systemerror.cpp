// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "platform/systemerror.h"

#include <cerrno>
#include <cstring>

namespace platform {

// Maps the errno values that opening or saving a file most often meets to short phrases in English
// or Chinese. Any other value, zero included, gets the C library's strerror text, which is not
// translated.
std::string reasonText(int err, Language language)
{
    const bool zh = language == Language::Chinese;
    switch (err) {
    case EACCES:
    // EACCES and EPERM read the same to a user, so both share one phrase.
    case EPERM: return zh ? "没有权限" : "permission denied";
    case EISDIR: return zh ? "这是一个文件夹" : "it is a folder";
    case ENOENT: return zh ? "文件或文件夹不存在" : "no such file or folder";
    case ENOTDIR: return zh ? "路径中有一项不是文件夹" : "a part of the path is not a folder";
    case EROFS: return zh ? "文件系统是只读的" : "the file system is read-only";
    case ENOSPC: return zh ? "磁盘已满" : "the disk is full";
    case EDQUOT: return zh ? "磁盘配额已用完" : "the disk quota is used up";
    case EEXIST: return zh ? "文件已存在" : "the file exists";
    case EIO: return zh ? "读写出错" : "input/output error";
    case ENAMETOOLONG: return zh ? "文件名太长" : "the file name is too long";
    default: break;
    }
    return std::strerror(err);
}

} // namespace platform
