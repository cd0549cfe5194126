<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>TQvShellOpenSaveForm</name>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>打开(&amp;O)</translation>
    </message>
    <message>
        <source>Look &amp;in:</source>
        <translation>查找范围(&amp;I):</translation>
    </message>
    <message>
        <source>Files of &amp;type:</source>
        <translation>文件类型(&amp;T):</translation>
    </message>
    <message>
        <source>File &amp;name:</source>
        <translation>文件名(&amp;N):</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>Open as &amp;read-only</source>
        <translation>以只读方式打开(&amp;R)</translation>
    </message>
    <message>
        <source>MS Sans Serif</source>
        <translation>MS Sans Serif</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>查看(&amp;V)</translation>
    </message>
    <message>
        <source>Lar&amp;ge Icons</source>
        <translation>大图标(&amp;G)</translation>
    </message>
    <message>
        <source>S&amp;mall Icons</source>
        <translation>小图标(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;List</source>
        <translation>列表(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Details</source>
        <translation>详细信息(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>粘贴(&amp;P)</translation>
    </message>
    <message>
        <source>Ne&amp;w</source>
        <translation>新建(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;Folder</source>
        <translation>文件夹(&amp;F)</translation>
    </message>
    <message>
        <source>P&amp;roperties</source>
        <translation>属性(&amp;R)</translation>
    </message>
    <message>
        <source>Contains commands for customizing this window.</source>
        <translation>包含用于自定义此窗口的命令。</translation>
    </message>
    <message>
        <source>Displays items by using large icons.</source>
        <translation>用大图标显示项目。</translation>
    </message>
    <message>
        <source>Displays items by using small icons.</source>
        <translation>用小图标显示项目。</translation>
    </message>
    <message>
        <source>Displays items in a list.</source>
        <translation>以列表形式显示项目。</translation>
    </message>
    <message>
        <source>Displays information about each item in the window.</source>
        <translation>显示窗口中每一项的详细信息。</translation>
    </message>
    <message>
        <source>Inserts the items you have copied or cut into the selected location.</source>
        <translation>将已复制或剪切的项目插入到选定位置。</translation>
    </message>
    <message>
        <source>Contains commands for creating new items.</source>
        <translation>包含用于新建项目的命令。</translation>
    </message>
    <message>
        <source>Creates a new, empty folder.</source>
        <translation>新建一个空文件夹。</translation>
    </message>
    <message>
        <source>Displays the properties of the selected items.</source>
        <translation>显示选定项目的属性。</translation>
    </message>
    <message>
        <source>Show Desktop</source>
        <translation>显示桌面</translation>
    </message>
    <message>
        <source>Up One Level</source>
        <translation>向上一级</translation>
    </message>
    <message>
        <source>Create New Folder</source>
        <translation>新建文件夹</translation>
    </message>
    <message>
        <source>Show Tree (F12)</source>
        <translation>显示目录树 (F12)</translation>
    </message>
    <message>
        <source>List</source>
        <translation>列表</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>详细信息</translation>
    </message>
    <message>
        <source>%1
The above file name is invalid.</source>
        <translation>%1
上述文件名无效。</translation>
    </message>
    <message>
        <source>More than one file has the name '%1'.

Choose one from the list of files.</source>
        <translation>有多个文件名为“%1”。

请从文件列表中选择一个。</translation>
    </message>
    <message>
        <source>%1
This file exists with Read Only attributes.
Please use a different file name.</source>
        <translation>%1
此文件具有只读属性。
请使用其他文件名。</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 已存在。
要替换它吗?</translation>
    </message>
    <message>
        <source>%1
File not found.
Please verify the correct file name was given.</source>
        <translation>%1
找不到文件。
请确认文件名是否正确。</translation>
    </message>
    <message>
        <source>%1
This file does not exist.

Create the file?</source>
        <translation>%1
此文件不存在。

要创建该文件吗?</translation>
    </message>
    <message>
        <source>%1
The file name is too long.
Please use a shorter name or path.</source>
        <translation>%1
文件名太长。
请使用较短的名称或路径。</translation>
    </message>
</context>
</TS>
