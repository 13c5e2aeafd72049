#!/usr/bin/env python3
"""Generates the C++ of one SOAP binding module from its .bind file.

A .bind file lists a module's registration steps in the order they run; the declarations
that the steps need (interfaces, classes, enumerations, arrays, aliases) come with them.
Lines (a '#' starts a comment; indented lines belong to the step above):

  module <Module>                          C++ namespace <cpp namespace>::<Module>
  cpp <cpp namespace>                      default velmora::einvoice; also holds register<Module>
  namespace <role> "<uri>"|<role>         a namespace by role, its URI or another role's
  namespaces "<header>"                    every `inline const QString X = QStringLiteral("uri");`
                                           of a C++ header (path relative to the .bind) as role X
  import <Class> "<header>" [cpp <qualified name>]
                                           a hand-written class with staticClassInfo()
  interface <Name> <role> "<encoding>"     RegisterInterface
  action "<pattern>"                       RegisterDefaultSOAPAction; {role} gives its URI
  invoke <ioDocument|ioLiteral|ioSOAP12>   RegisterInvokeOptions
  operation <op>(<p>: <Type>, ...)[: <Type>] [return "<text>"] [ext "<name>"] [xmloptions N] [noinfo]
                                           declares the operation and runs RegisterMethodInfo
                                           (return defaults to [ReturnName="<op>Result"],
                                           xmloptions to 1); noinfo declares only
    param <p> [ext "<name>"] [ns "<text>"|<role>] [xmloptions N]    RegisterParamInfo; a role
                                           stands for the text [Namespace="<uri>"]
  header <Class> "<name>" <role> [required]                  RegisterHeaderClass
  class <Name> [: <Base>] <role> ["<xml name>"] [options <opt>,...] [noregister] [customread]
    <member>: <Type> [OPTN UNBD NLBL UNQL ATTR TEXT REF QUAL ...] [ext "<text>"] [ns <role>]
                     [borrowed] [nopresence] [transient] [ref]
                                           borrowed: not freed by its holder; nopresence: IS_OPTN
                                           without a presence flag, always written; ns: the
                                           attribute text [Namespace="<uri>"] (with ext a plain
                                           name joins it as ExtName); ref: a global element of
                                           this module, IS_OPTN and IS_REF (and IS_UNBD for an
                                           array) in the namespace its class (or the array's item
                                           class) is registered in; transient: a string field
                                           outside the XML form; customread: the class declares
                                           soapToObject, written by hand
                                           RegisterXSClass (the xml name is its ExtName),
                                           then RegisterExternalPropName per member with ext,
                                           then RegisterSerializeOptions
  enum <Name> <role> ["<xml name>"]
    <identifier> ["<xml value>"]           RegisterXSInfo, then one external name per value
  array <Name> of <Type> <role> ["<xml name>"] [options <opt>,...]
  alias <Name> = <Type> <role> ["<xml name>"]
  codelist <Name> <role> "<file>" [escape media|digits] [reserved <CODE>,...]
                                           an enumeration of the codes of a list file (path
                                           relative to the .bind; one code a line after a
                                           "# <uri> (<count> ...)" line naming the role's URI);
                                           identifiers: media turns "/", "-", "+" and "." into
                                           "_", digits puts "_" before a leading digit, a
                                           reserved code gets a trailing "_"; RegisterXSInfo,
                                           then one external name per identifier that differs
                                           from its code, in list order
  basic <E> : <DataType> <role> [type <TypeClass> ["<xml>"]] [class <ElemClass> ["<xml>"]]
                                           a basic element: the type class EType (derived from the
                                           data type class, or holding a Text member when the data
                                           type is a scalar or an XML Schema value class) and the
                                           element class E derived from it, both registered
  typeinfo <Type> <role> "<name>" [ext "<ext name>"]    RegisterXSInfo of a type once more
  extname <Type> <internal> "<external>"   RegisterExternalPropName
  options <Type> <opt>,...                 RegisterSerializeOptions

Identifiers with letters outside ASCII keep them in the registrations; their C++ accessors
and enumeration values are spelled in ASCII (Turkish letters lose their marks: "Ünvanı" is
Unvani()).

Usage: soapgen.py <file.bind> <output folder>   writes <Module>.h, <Module>.cpp and <Module>.d
"""

import os
import re
import shlex
import sys

FLAGS = {"OPTN": 1, "UNBD": 2, "NLBL": 4, "UNQL": 8, "ATTR": 16, "TEXT": 32, "REF": 128, "QUAL": 256}
OPTIONS = {"xoInlineArrays": 4, "xoLiteralParam": 8}
INVOKE = {"ioDocument", "ioLiteral", "ioSOAP12"}

# scalar type -> (TypeRef, C++ type, QVariant getter)
SCALARS = {
    "string": ("&soap::types::string", "QString", "toString()"),
    "WideString": ("&soap::types::string", "QString", "toString()"),
    "AnsiString": ("&soap::types::string", "QString", "toString()"),
    "UnicodeString": ("&soap::types::string", "QString", "toString()"),
    "Integer": ("&soap::types::integer", "int", "toInt()"),
    "Int64": ("&soap::types::int64", "qint64", "toLongLong()"),
    "Byte": ("&soap::types::byte", "quint8", "value<quint8>()"),
    "Boolean": ("&soap::types::boolean", "bool", "toBool()"),
    "Double": ("&soap::types::real", "double", "toDouble()"),
    "TByteDynArray": ("&soap::types::bytes", "QByteArray", "toByteArray()"),
    "TStringDynArray": ("&soap::types::stringArray", "QStringList", "toStringList()"),
}
# platform classes: name -> (C++ class, header)
PLATFORM = {
    "TRemotable": ("soap::Remotable", "platform/soap/Remotable.h"),
    "TSOAPHeader": ("soap::SoapHeader", "platform/soap/SoapHeader.h"),
    "ERemotableException": ("soap::RemotableException", "platform/soap/RemotableException.h"),
    "TXSDecimal": ("soap::TXSDecimal", "platform/soap/TXSDecimal.h"),
    "TXSDateTime": ("soap::TXSDateTime", "platform/soap/TXSDateTime.h"),
    "TXSDate": ("soap::TXSDate", "platform/soap/TXSDate.h"),
    "TXSTime": ("soap::TXSTime", "platform/soap/TXSTime.h"),
    "TXMLData": ("soap::TXMLData", "platform/soap/TXMLData.h"),
}


class BindError(Exception):
    pass


def cstr(text):
    return 'QStringLiteral("' + text.replace("\\", "\\\\").replace('"', '\\"') + '")'


# A member whose name is a C++ keyword has its read accessor spelled with a trailing "_".
CPP_KEYWORDS = {
    "alignas", "alignof", "and", "asm", "auto", "bool", "break", "case", "catch", "char", "class", "const",
    "constexpr", "continue", "default", "delete", "do", "double", "else", "enum", "explicit", "export", "extern",
    "false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new",
    "noexcept", "not", "nullptr", "operator", "or", "private", "protected", "public", "register", "return",
    "short", "signed", "sizeof", "static", "struct", "switch", "template", "this", "throw", "true", "try",
    "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "while", "xor",
}


def getter(name):
    return name + "_" if name in CPP_KEYWORDS else name


ASCII = str.maketrans("çğıİöşüÇĞÖŞÜâîûÂÎÛ", "cgiIosuCGOSUaiuAIU")


def ident(name):
    """The C++ spelling of an XML identifier."""
    text = name.translate(ASCII)
    if not re.fullmatch(r"[A-Za-z_]\w*", text, re.ASCII):
        raise BindError("no C++ spelling for the identifier: " + name)
    return text


def setter(name):
    name = ident(name)
    return "set" + name[0].upper() + name[1:]


class Module:
    def __init__(self):
        self.name = None
        self.cpp_ns = "velmora::einvoice"
        self.roles = {}
        self.imports = {}      # class -> (header, qualified C++ name or None)
        self.interfaces = []   # dicts
        self.classes = []      # dicts, in file order
        self.enums = []
        self.arrays = []
        self.aliases = []
        self.steps = []        # C++ statements of the registration run
        self.used = set()      # platform classes the code refers to
        self.folder = "."      # of the .bind file
        self.depends = []      # files read besides the .bind file
        self.refs = []         # (class, member, placeholder step) of members marked ref

    # --- lookups -------------------------------------------------------------------------
    def uri(self, token):
        if token.startswith('"'):
            return shlex.split(token)[0]
        if token == "-":
            return ""
        if token not in self.roles:
            raise BindError("unknown namespace role: " + token)
        return self.roles[token]

    def find(self, kind, name):
        for item in getattr(self, kind):
            if item["name"] == name:
                return item
        return None

    def is_class(self, name):
        return name in PLATFORM or name in self.imports or self.find("classes", name) is not None

    def cpp_class(self, name):
        if name in PLATFORM:
            return "::velmora::" + PLATFORM[name][0]
        return "::%s::%s::%s" % (self.cpp_ns, self.name, name)

    def type_ref(self, name):
        if name in PLATFORM:
            self.used.add(name)
        if name in SCALARS:
            return SCALARS[name][0]
        if self.is_class(name):
            return "&soap::classType<%s>" % self.cpp_class(name)
        if self.find("enums", name) or self.find("arrays", name) or self.find("aliases", name):
            return "&%s_type" % name
        raise BindError("unknown type: " + name)

    def resolve(self, name):
        """The kind of a type for its accessors: scalar, enum, class, objarray, scalararray."""
        alias = self.find("aliases", name)
        if alias:
            return self.resolve(alias["base"])
        if name in SCALARS:
            return ("scalar", name)
        if self.find("enums", name):
            return ("enum", name)
        if self.is_class(name):
            return ("class", name)
        array = self.find("arrays", name)
        if array:
            item = self.resolve(array["item"])
            return ("objarray", item[1]) if item[0] == "class" else ("scalararray", item[1])
        raise BindError("unknown type: " + name)


def split_options(text):
    return [o.strip() for o in text.split(",") if o.strip()]


def option_value(options):
    value = 0
    for o in options:
        if o not in OPTIONS:
            raise BindError("unknown serialization option: " + o)
        value |= OPTIONS[o]
    return value


XS_VALUES = {"TXSDecimal", "TXSDateTime", "TXSDate", "TXSTime"}


def parse(path):
    m = Module()
    m.folder = os.path.dirname(os.path.abspath(path))
    current = None  # the step that indented lines belong to
    with open(path, encoding="utf-8") as f:
        lines = f.readlines()
    for number, raw in enumerate(lines, 1):
        line = strip_comment(raw.rstrip("\n")).rstrip()
        if not line.strip():
            continue
        try:
            indented = line[0] in " \t"
            if indented:
                parse_child(m, current, line.strip())
            else:
                current = parse_step(m, line.strip())
        except (BindError, ValueError, IndexError, KeyError) as e:
            raise BindError("%s:%d: %s" % (path, number, e))
    if not m.name:
        raise BindError(path + ": no module line")
    return m


def strip_comment(raw):
    quoted = False
    for i, c in enumerate(raw):
        if c == '"':
            quoted = not quoted
        elif c == "#" and not quoted:
            return raw[:i]
    return raw


def take_keyword(tokens, key, default=None):
    if key in tokens:
        i = tokens.index(key)
        value = tokens[i + 1]
        del tokens[i:i + 2]
        return value
    return default


def take_flag(tokens, key):
    if key in tokens:
        tokens.remove(key)
        return True
    return False


def quoted_first(tokens):
    """Pops a leading quoted token (kept with its quotes by the tokenizer)."""
    if tokens and tokens[0].startswith('"'):
        return unquote(tokens.pop(0))
    return None


def unquote(token):
    if token.startswith('"') and token.endswith('"') and len(token) >= 2:
        return token[1:-1].replace('\\"', '"')
    return token


def tokenize(text):
    """Splits on blanks, keeping "quoted text" (with \\" inside) as one token with its quotes."""
    return re.findall(r'"(?:[^"\\]|\\.)*"|[^\s"]+', text)


def parse_step(m, line):
    tokens = tokenize(line)
    word = tokens.pop(0)
    if word == "module":
        m.name = tokens[0]
        return None
    if word == "namespace":
        m.roles[tokens[0]] = unquote(tokens[1]) if tokens[1].startswith('"') else m.uri(tokens[1])
        return None
    if word == "namespaces":
        header = os.path.normpath(os.path.join(m.folder, unquote(tokens[0])))
        with open(header, encoding="utf-8") as f:
            text = f.read()
        found = re.findall(r'inline\s+const\s+QString\s+(\w+)\s*=\s*QStringLiteral\("([^"]*)"\)', text)
        if not found:
            raise BindError("no namespace constants in " + header)
        for name, value in found:
            m.roles[name] = value
        m.depends.append(header)
        return None
    if word == "basic":
        return parse_basic(m, tokens)
    if word == "cpp":
        m.cpp_ns = tokens[0]
        return None
    if word == "import":
        qualified = take_keyword(tokens, "cpp")
        m.imports[tokens[0]] = (unquote(tokens[1]), qualified)
        return None
    if word == "interface":
        iface = {"name": tokens[0], "ns": m.uri(tokens[1]), "encoding": unquote(tokens[2]), "operations": []}
        m.interfaces.append(iface)
        m.steps.append("r.invocation().registerInterface(%sInfo(), %s, %s);" % (iface["name"], cstr(iface["ns"]), cstr(iface["encoding"])))
        return iface
    if word == "action":
        iface = m.interfaces[-1]
        pattern = unquote(tokens[0])
        pattern = re.sub(r"\{(\w+)\}", lambda g: m.uri(g.group(1)), pattern)
        m.steps.append("r.invocation().registerDefaultSOAPAction(%sInfo(), %s);" % (iface["name"], cstr(pattern)))
        return iface
    if word == "invoke":
        if tokens[0] not in INVOKE:
            raise BindError("unknown invoke option: " + tokens[0])
        m.steps.append("r.invocation().registerInvokeOptions(%sInfo(), soap::%s);" % (m.interfaces[-1]["name"], tokens[0]))
        return m.interfaces[-1]
    if word == "operation":
        return parse_operation(m, line[len("operation"):].strip())
    if word == "header":
        iface = m.interfaces[-1]
        required = take_flag(tokens, "required")
        m.steps.append("r.invocation().registerHeaderClass(%sInfo(), %s::staticClassInfo(), %s, %s, 0, %s);"
                       % (iface["name"], m.cpp_class(tokens[0]), cstr(unquote(tokens[1])), cstr(m.uri(tokens[2])),
                          "true" if required else "false"))
        return iface
    if word == "class":
        options = split_options(take_keyword(tokens, "options", ""))
        noregister = take_flag(tokens, "noregister")
        customread = take_flag(tokens, "customread")
        name = tokens.pop(0)
        base = "TRemotable"
        if tokens and tokens[0] == ":":
            base = tokens[1]
            del tokens[0:2]
        uri = m.uri(tokens.pop(0)) if tokens else ""
        xml = unquote(tokens.pop(0)) if tokens else name
        cls = {"name": name, "base": base, "uri": uri, "xml": xml, "options": options, "members": [],
               "register": not noregister, "customread": customread, "fields": []}
        m.classes.append(cls)
        if not noregister:
            m.steps.append("r.types().registerXSClass(%s::staticClassInfo(), %s, %s, %s);"
                           % (name, cstr(uri), cstr(name), cstr(xml if xml != name else "")))
        # the external names and options follow once the members are known
        cls["step"] = len(m.steps)
        return cls
    if word == "enum":
        name = tokens.pop(0)
        uri = m.uri(tokens.pop(0))
        xml = unquote(tokens.pop(0)) if tokens else name
        enum = {"name": name, "values": [], "kind": "enum"}
        m.enums.append(enum)
        m.steps.append(xsinfo_step(name, uri, xml))
        enum["step"] = len(m.steps)
        return enum
    if word == "array":
        options = split_options(take_keyword(tokens, "options", ""))
        name = tokens.pop(0)
        if tokens.pop(0) != "of":
            raise BindError("array <Name> of <Type>")
        item = tokens.pop(0)
        uri = m.uri(tokens.pop(0))
        xml = unquote(tokens.pop(0)) if tokens else name
        m.arrays.append({"name": name, "item": item})
        m.steps.append(xsinfo_step(name, uri, xml))
        if options:
            m.steps.append("r.types().registerSerializeOptions(%s_type(), %d);" % (name, option_value(options)))
        return None
    if word == "alias":
        name = tokens.pop(0)
        if tokens.pop(0) != "=":
            raise BindError("alias <Name> = <Type>")
        base = tokens.pop(0)
        uri = m.uri(tokens.pop(0))
        xml = unquote(tokens.pop(0)) if tokens else name
        m.aliases.append({"name": name, "base": base})
        m.steps.append(xsinfo_step(name, uri, xml))
        return None
    if word == "codelist":
        return parse_codelist(m, tokens)
    if word == "typeinfo":
        ext = take_keyword(tokens, "ext")
        type_name = tokens.pop(0)
        uri = m.uri(tokens.pop(0))
        xml = unquote(tokens.pop(0))
        m.steps.append("r.types().registerXSInfo(%s, %s, %s%s);"
                       % (type_expr(m, type_name), cstr(uri), cstr(xml), ", " + cstr(unquote(ext)) if ext else ""))
        return None
    if word == "extname":
        m.steps.append("r.types().registerExternalPropName(%s, %s, %s);"
                       % (type_expr(m, tokens[0]), cstr(tokens[1]), cstr(unquote(tokens[2]))))
        return None
    if word == "options":
        m.steps.append("r.types().registerSerializeOptions(%s, %d);"
                       % (type_expr(m, tokens[0]), option_value(split_options(" ".join(tokens[1:])))))
        return None
    raise BindError("unknown step: " + word)


def xsinfo_step(name, uri, xml):
    """RegisterXSInfo of a declared type: Name its own name, ExtName the XML name where it differs."""
    ext = ", " + cstr(xml) if xml != name else ""
    return "r.types().registerXSInfo(%s_type(), %s, %s%s);" % (name, cstr(uri), cstr(name), ext)


def parse_codelist(m, tokens):
    escape = take_keyword(tokens, "escape", "")
    reserved = set(split_options(take_keyword(tokens, "reserved", "")))
    name = tokens.pop(0)
    uri = m.uri(tokens.pop(0))
    path = os.path.join(m.folder, unquote(tokens.pop(0)))
    if tokens:
        raise BindError("unexpected: " + " ".join(tokens))
    if escape not in ("", "media", "digits"):
        raise BindError("unknown escape rule: " + escape)
    with open(path, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f]
    head = re.match(r"# (\S+) \((\d+) ", lines[0] if lines else "")
    codes = [line for line in lines[1:] if line]
    if not head or head.group(1) != uri:
        raise BindError("%s: the first line does not name the namespace %s" % (path, uri))
    if int(head.group(2)) != len(codes):
        raise BindError("%s: %d codes where the first line says %s" % (path, len(codes), head.group(2)))
    values, seen = [], set()
    for code in codes:
        ident = code
        if escape == "media":
            ident = re.sub(r"[/+.-]", "_", ident)
        elif escape == "digits" and ident[0].isdigit():
            ident = "_" + ident
        if code in reserved:
            ident += "_"
        if not re.fullmatch(r"[A-Za-z_]\w*", ident) or ident in seen:
            raise BindError("%s: the code %s gives no identifier of its own" % (path, code))
        seen.add(ident)
        values.append((ident, code))
    m.depends.append(path)
    enum = {"name": name, "values": [v for v, _ in values], "kind": "enum", "codes": values}
    m.enums.append(enum)
    m.steps.append("r.types().registerXSInfo(%s_type(), %s, %s);" % (name, cstr(uri), cstr(name)))
    if any(ident != code for ident, code in values):
        m.steps.append("for (const auto& v : %s_values)" % name)
        m.steps.append("    if (v[1])")
        m.steps.append("        r.types().registerExternalPropName(%s_type(), QLatin1String(v[0]), QLatin1String(v[1]));"
                       % name)
    return None


def parse_basic(m, tokens):
    """basic <E> : <DataType> <role> [type <TypeClass> ["<xml>"]] [class <ElemClass> ["<xml>"]]"""
    element = tokens.pop(0)
    if tokens.pop(0) != ":":
        raise BindError("basic <E> : <DataType> <role> ...")
    data_type = tokens.pop(0)
    role = tokens.pop(0)
    names = {"type": [element + "Type", None], "class": [element, None]}
    while tokens:
        key = tokens.pop(0)
        if key not in names:
            raise BindError("basic: type or class expected, not " + key)
        names[key][0] = tokens.pop(0)
        if tokens and tokens[0].startswith('"'):
            names[key][1] = tokens.pop(0)
    own_text = data_type in SCALARS or data_type in XS_VALUES
    type_line = "class %s : %s %s %s" % (names["type"][0], "TRemotable" if own_text else data_type, role,
                                        names["type"][1] or "")
    cls = parse_step(m, type_line)
    if own_text:
        parse_child(m, cls, "Text: %s TEXT" % data_type)
    parse_step(m, "class %s : %s %s %s" % (names["class"][0], names["type"][0], role, names["class"][1] or ""))
    return None


def type_expr(m, name):
    ref = m.type_ref(name)
    return ref[1:] + "()" if ref.startswith("&") else ref


def parse_operation(m, text):
    match = re.match(r"(\w+)\s*\(([^)]*)\)\s*(?::\s*(\w+))?\s*(.*)$", text)
    if not match:
        raise BindError("operation <name>(<p>: <Type>, ...)[: <Type>] ...")
    name, params, result, rest = match.groups()
    op = {"name": name, "params": [], "result": result, "kind": "operation"}
    for p in [p.strip() for p in params.split(",") if p.strip()]:
        pname, ptype = [x.strip() for x in p.split(":")]
        op["params"].append((pname, ptype))
    tokens = tokenize(rest)
    returned = take_keyword(tokens, "return")
    ext = take_keyword(tokens, "ext")
    xmloptions = take_keyword(tokens, "xmloptions", "1")
    noinfo = take_flag(tokens, "noinfo")
    if tokens:
        raise BindError("unexpected: " + " ".join(tokens))
    iface = m.interfaces[-1]
    iface["operations"].append(op)
    op["interface"] = iface["name"]
    if not noinfo:
        ret = unquote(returned) if returned is not None else '[ReturnName="%sResult"]' % name
        m.steps.append("r.invocation().registerMethodInfo(%sInfo(), %s, %s, %s, %s);"
                       % (iface["name"], cstr(name), cstr(unquote(ext) if ext else ""), cstr(ret), xmloptions))
    return op


def parse_child(m, parent, text):
    if parent is None:
        raise BindError("an indented line without a step above")
    if parent.get("kind") == "operation":
        tokens = tokenize(text)
        if tokens.pop(0) != "param":
            raise BindError("param <name> ...")
        pname = tokens.pop(0)
        ext = take_keyword(tokens, "ext")
        ns = take_keyword(tokens, "ns")
        xmloptions = take_keyword(tokens, "xmloptions", "0")
        m.steps.append("r.invocation().registerParamInfo(%sInfo(), %s, %s, %s, %s, %s);"
                       % (parent["interface"], cstr(parent["name"]), cstr(pname), cstr(unquote(ext) if ext else ""),
                          cstr('[Namespace="%s"]' % m.uri(ns) if ns and not ns.startswith('"') else unquote(ns) if ns else ""),
                          xmloptions))
        return
    if parent.get("kind") == "enum":
        tokens = tokenize(text)
        ident = tokens[0]
        parent["values"].append(ident)
        if len(tokens) > 1:
            m.steps.insert(parent["step"], "r.types().registerExternalPropName(%s_type(), %s, %s);"
                           % (parent["name"], cstr(ident), cstr(unquote(tokens[1]))))
            parent["step"] += 1
        return
    if "members" in parent:
        match = re.match(r"(\w+)\s*:\s*(\w+)\s*(.*)$", text)
        if not match:
            raise BindError("<member>: <Type> [flags] [ext \"...\"] [borrowed]")
        name, type_name, rest = match.groups()
        tokens = tokenize(rest)
        ext = take_keyword(tokens, "ext")
        ns = take_keyword(tokens, "ns")
        borrowed = take_flag(tokens, "borrowed")
        nopresence = take_flag(tokens, "nopresence")
        ref = take_flag(tokens, "ref")
        if take_flag(tokens, "transient"):
            if tokens or ext or ns or type_name != "string":
                raise BindError("a transient member is a string without flags")
            parent["fields"].append(name)
            return
        if ns is not None:
            pairs = ['Namespace="%s"' % m.uri(ns)]
            if ext is not None:
                pairs.append('ExtName="%s"' % unquote(ext))
            ext = '"[%s]"' % ", ".join(pairs)
        index = 0
        has_index = False
        for t in tokens:
            if t not in FLAGS:
                raise BindError("unknown flag: " + t)
            index |= FLAGS[t]
            has_index = True
        member = {"name": name, "type": type_name, "index": index if has_index else -1,
                  "borrowed": borrowed, "nopresence": nopresence}
        parent["members"].append(member)
        if ref:
            # the namespace is known once every class is: finish() fills the placeholder
            member["ref"] = unquote(ext) if ext is not None else None
            placeholder = "@ref %d" % len(m.refs)
            m.refs.append((parent, member, placeholder))
            m.steps.insert(parent["step"], placeholder)
            parent["step"] += 1
        elif ext is not None:
            m.steps.insert(parent["step"], "r.types().registerExternalPropName(%s::staticClassInfo().type(), %s, %s);"
                           % (parent["name"], cstr(name), cstr(unquote(ext))))
            parent["step"] += 1
        return
    raise BindError("an indented line where none belongs")


def element_uri(m, type_name):
    array = m.find("arrays", type_name)
    cls = m.find("classes", array["item"] if array else type_name)
    if not cls or not cls["register"]:
        raise BindError("ref: %s is no registered class of this module" % type_name)
    return cls["uri"], array is not None


def finish(m):
    for cls, member, placeholder in m.refs:
        uri, is_array = element_uri(m, member["type"])
        member["index"] = max(member["index"], 0) | FLAGS["OPTN"] | FLAGS["REF"] | (FLAGS["UNBD"] if is_array else 0)
        pairs = ['Namespace="%s"' % uri] + (['ExtName="%s"' % member["ref"]] if member["ref"] else [])
        m.steps[m.steps.index(placeholder)] = "r.types().registerExternalPropName(%s::staticClassInfo().type(), %s, %s);" \
            % (cls["name"], cstr(member["name"]), cstr("[%s]" % ", ".join(pairs)))
    # serialization options of a class follow its external names
    for cls in reversed(m.classes):
        if cls["options"] and cls["register"]:
            m.steps.insert(cls["step"], "r.types().registerSerializeOptions(%s::staticClassInfo(), %d);"
                           % (cls["name"], option_value(cls["options"])))
    # a class's step index shifts when steps are inserted before it; recompute by order
    # (insertions above only ever go to the end of the current block, so the order holds)


def ordered_classes(m):
    done, result = set(), []

    def visit(cls):
        if cls["name"] in done:
            return
        base = m.find("classes", cls["base"])
        if base:
            visit(base)
        done.add(cls["name"])
        result.append(cls)

    for cls in m.classes:
        visit(cls)
    return result


def base_cpp(m, base):
    if base in PLATFORM:
        return "::velmora::" + PLATFORM[base][0], ("nullptr" if base == "TRemotable" else "&::velmora::%s::staticClassInfo()" % PLATFORM[base][0])
    cpp = m.cpp_class(base)
    return cpp, "&%s::staticClassInfo()" % cpp


def base_count(m, base):
    cls = m.find("classes", base)
    if cls:
        return base_count(m, cls["base"]) + len(cls["members"])
    if base in PLATFORM or base in m.imports:
        return None if base in m.imports else 0
    raise BindError("unknown base class: " + base)


def accessors(m, cls, first):
    # base calls are qualified: a member may be named like one of them ("value", "items")
    out = []
    for i, mem in enumerate(cls["members"]):
        slot = "slot0 + %d" % i if first is None else str(first + i)
        name, kind = ident(mem["name"]), m.resolve(mem["type"])
        get_name = getter(name)
        if kind[0] == "scalar":
            _, cpp, get = SCALARS[kind[1]]
            arg = "const %s&" % cpp if cpp in ("QString", "QByteArray", "QStringList") else cpp
            out.append("    %s %s() const { return RemotableBase::value(%s).%s; }" % (cpp, get_name, slot, get))
            if cpp == "quint8":
                out.append("    void %s(%s v) { RemotableBase::setValue(%s, QVariant::fromValue<quint8>(v)); }" % (setter(name), arg, slot))
            else:
                out.append("    void %s(%s v) { RemotableBase::setValue(%s, v); }" % (setter(name), arg, slot))
        elif kind[0] == "enum":
            cpp = "::%s::%s::%s" % (m.cpp_ns, m.name, kind[1])
            out.append("    %s %s() const { return static_cast<%s>(RemotableBase::value(%s).toInt()); }" % (cpp, get_name, cpp, slot))
            out.append("    void %s(%s v) { RemotableBase::setValue(%s, static_cast<int>(v)); }" % (setter(name), cpp, slot))
        elif kind[0] == "class":
            cpp = m.cpp_class(kind[1])
            out.append("    %s* %s() const { return RemotableBase::objectAs<%s>(%s); }" % (cpp, get_name, cpp, slot))
            if mem["borrowed"]:
                out.append("    // Not owned: stays with the caller, who frees it.")
                out.append("    %s* %s(%s* v) { return static_cast<%s*>(RemotableBase::setBorrowedObject(%s, v)); }"
                           % (cpp, setter(name), cpp, cpp, slot))
            else:
                out.append("    std::unique_ptr<%s> %s(std::unique_ptr<%s> v) { return RemotableBase::replaceObject(%s, std::move(v)); }"
                           % (cpp, setter(name), cpp, slot))
        elif kind[0] == "objarray":
            cpp = m.cpp_class(kind[1])
            out.append("    int %sCount() const { return RemotableBase::itemCount(%s); }" % (name, slot))
            out.append("    %s* %s(int index) const { return RemotableBase::itemAs<%s>(%s, index); }" % (cpp, get_name, cpp, slot))
            out.append("    void %sAppend(std::unique_ptr<%s> item) { RemotableBase::appendItemAs(%s, std::move(item)); }" % (name, cpp, slot))
            out.append("    std::vector<std::unique_ptr<soap::Remotable>> %s(std::vector<std::unique_ptr<soap::Remotable>> items)"
                       " { return RemotableBase::setItems(%s, std::move(items)); }" % (setter(name), slot))
        else:  # scalar array
            if kind[1] in SCALARS and SCALARS[kind[1]][1] == "QString":
                out.append("    QStringList %s() const { return RemotableBase::value(%s).toStringList(); }" % (get_name, slot))
                out.append("    void %s(const QStringList& v) { RemotableBase::setValue(%s, v); }" % (setter(name), slot))
            else:
                out.append("    QVariantList %s() const { return RemotableBase::value(%s).toList(); }" % (get_name, slot))
                out.append("    void %s(const QVariantList& v) { RemotableBase::setValue(%s, v); }" % (setter(name), slot))
        if mem["index"] != -1 and mem["index"] & FLAGS["OPTN"] and not mem["nopresence"]:
            out.append("    bool %s_Specified() const { return RemotableBase::isPresent(%s); }" % (name, slot))
    for field in cls["fields"]:
        out.append("    const QString& %s() const { return m_%s; }" % (ident(field), ident(field)))
        out.append("    void %s(const QString& v) { m_%s = v; }" % (setter(field), ident(field)))
    return out


def codelist_type(cpp, e):
    # identifier and code in list order, the code only where the identifier differs
    cpp.append("namespace {")
    cpp.append("const char* const %s_values[][2] = {" % e["name"])
    for ident, code in e["codes"]:
        cpp.append('    {"%s", %s},' % (ident, "nullptr" if ident == code else '"%s"' % code))
    cpp.append("};")
    cpp.append("} // namespace")
    cpp.append("")
    cpp.append("const soap::TypeInfo& %s_type()" % e["name"])
    cpp.append("{")
    cpp.append("    static const soap::TypeInfo t = [] {")
    cpp.append("        QStringList values;")
    cpp.append("        values.reserve(%d);" % len(e["codes"]))
    cpp.append("        for (const auto& v : %s_values)" % e["name"])
    cpp.append("            values.append(QLatin1String(v[0]));")
    cpp.append("        return soap::TypeInfo{%s, soap::TypeKind::Enumeration, QString(), values, nullptr, nullptr};"
               % cstr(e["name"]))
    cpp.append("    }();")
    cpp.append("    return t;")
    cpp.append("}")
    cpp.append("")


def generate(m, out_dir, bind_path):
    finish(m)
    h = ["#include <QStringList>", "#include <QVariant>", "#include <memory>", "#include <vector>", "",
          "namespace %s::%s {" % (m.cpp_ns, m.name), "", "namespace soap = ::velmora::soap;", ""]
    for c in m.classes:
        h.append("class %s;" % c["name"])
    for imp in m.imports:
        h.append("using %s = %s;" % (imp, m.imports[imp][1] or "::%s::%s" % (m.cpp_ns, imp)))
    h.append("")
    for e in m.enums:
        if "codes" in e:
            h.append("enum class %s {" % e["name"])
            for i in range(0, len(e["values"]), 12):
                h.append("    " + ", ".join(e["values"][i:i + 12]) + ",")
            h.append("};")
        else:
            h.append("enum class %s { %s };" % (e["name"], ", ".join(ident(v) for v in e["values"])))
        h.append("const soap::TypeInfo& %s_type();" % e["name"])
    for a in m.arrays:
        h.append("const soap::TypeInfo& %s_type();" % a["name"])
    for a in m.aliases:
        h.append("const soap::TypeInfo& %s_type();" % a["name"])
    for i in m.interfaces:
        h.append("const soap::InterfaceInfo& %sInfo();" % i["name"])
    h.append("")
    cpp = ["// Generated from %s.bind by tools/soapgen; do not edit." % m.name,
           '#include "%s.h"' % m.name, "", "namespace %s::%s {" % (m.cpp_ns, m.name), ""]

    for c in ordered_classes(m):
        if c["base"] in m.imports:
            base, base_info = m.cpp_class(c["base"]), "&%s::staticClassInfo()" % m.cpp_class(c["base"])
        else:
            base, base_info = base_cpp(m, c["base"])
        first = base_count(m, c["base"])
        h.append("class %s : public %s {" % (c["name"], base))
        h.append("    using RemotableBase = ::velmora::soap::Remotable;")
        h.append("")
        h.append("public:")
        h.append("    %s();" % c["name"])
        h.append("    static const soap::ClassInfo& staticClassInfo();")
        if c["members"] or c["fields"]:
            h.append("")
            h += accessors(m, c, first)
        if c["customread"]:
            h.append("")
            h.append("    // Written by hand.")
            h.append("    void soapToObject(soap::ObjectReader& reader, const soap::XmlElement& element) override;")
        h.append("")
        h.append("protected:")
        h.append("    explicit %s(const soap::ClassInfo& info);" % c["name"])
        if c["fields"]:
            h.append("")
            h.append("private:")
            for field in c["fields"]:
                h.append("    QString m_%s;" % ident(field))
        if first is None and c["members"]:
            h.append("")
            h.append("private:")
            h.append("    static int firstSlot() { return %s::staticClassInfo().memberCount(); }" % base)
        h.append("};")
        h.append("")
        # slots after an imported base are found at run time
        if first is None:
            h = [line.replace("slot0 + ", "firstSlot() + ") for line in h]
        members = []
        for mem in c["members"]:
            extra = ""
            if mem["borrowed"] or mem["nopresence"]:
                extra = ", %s" % ("false" if mem["borrowed"] else "true")
            if mem["nopresence"]:
                extra += ", true"
            members.append("        {%s, %s, %d%s}," % (cstr(mem["name"]), m.type_ref(mem["type"]), mem["index"], extra))
        cpp.append("%s::%s() : %s(staticClassInfo()) {}" % (c["name"], c["name"], base))
        cpp.append("%s::%s(const soap::ClassInfo& info) : %s(info) {}" % (c["name"], c["name"], base))
        cpp.append("")
        cpp.append("const soap::ClassInfo& %s::staticClassInfo()" % c["name"])
        cpp.append("{")
        cpp.append("    static const soap::ClassInfo info(%s, %s, {" % (cstr(c["name"]), base_info))
        cpp += members
        cpp.append("    }, [] { return static_cast<soap::Remotable*>(new %s); }, %d);" % (c["name"], option_value(c["options"])))
        cpp.append("    return info;")
        cpp.append("}")
        cpp.append("")

    for e in m.enums:
        if "codes" in e:
            codelist_type(cpp, e)
            continue
        cpp.append("const soap::TypeInfo& %s_type()" % e["name"])
        cpp.append("{")
        cpp.append("    static const soap::TypeInfo t{%s, soap::TypeKind::Enumeration, QString(), {%s}, nullptr, nullptr};"
                   % (cstr(e["name"]), ", ".join(cstr(v) for v in e["values"])))
        cpp.append("    return t;")
        cpp.append("}")
        cpp.append("")
    for a in m.arrays:
        cpp.append("const soap::TypeInfo& %s_type()" % a["name"])
        cpp.append("{")
        cpp.append("    static const soap::TypeInfo t{%s, soap::TypeKind::Array, QString(), {}, %s, nullptr};"
                   % (cstr(a["name"]), m.type_ref(a["item"])))
        cpp.append("    return t;")
        cpp.append("}")
        cpp.append("")
    for a in m.aliases:
        kind = m.resolve(a["base"])
        if kind[0] != "scalar":
            raise BindError("an alias stands for a scalar type: " + a["name"])
        base_type = SCALARS[kind[1]][0][1:]
        cpp.append("const soap::TypeInfo& %s_type()" % a["name"])
        cpp.append("{")
        cpp.append("    static const soap::TypeInfo t = [] {")
        cpp.append("        soap::TypeInfo alias = %s();" % base_type)
        cpp.append("        alias.name = %s;" % cstr(a["name"]))
        cpp.append("        return alias;")
        cpp.append("    }();")
        cpp.append("    return t;")
        cpp.append("}")
        cpp.append("")
    for i in m.interfaces:
        cpp.append("const soap::InterfaceInfo& %sInfo()" % i["name"])
        cpp.append("{")
        cpp.append("    static const soap::InterfaceInfo info(%s, {" % cstr(i["name"]))
        for op in i["operations"]:
            params = ", ".join("{%s, %s}" % (cstr(p), m.type_ref(t)) for p, t in op["params"])
            cpp.append("        {%s, {%s}, %s}," % (cstr(op["name"]), params, m.type_ref(op["result"]) if op["result"] else "nullptr"))
        cpp.append("    });")
        cpp.append("    return info;")
        cpp.append("}")
        cpp.append("")
    cpp.append("} // namespace %s::%s" % (m.cpp_ns, m.name))
    cpp.append("")
    cpp.append("namespace %s {" % m.cpp_ns)
    cpp.append("")
    cpp.append("void register%s(soap::Registries& r)" % m.name)
    cpp.append("{")
    cpp.append("    using namespace %s;" % m.name)
    cpp.append("    if (!r.beginModule(%s))" % cstr(m.name))
    cpp.append("        return;")
    cpp += ["    " + s for s in m.steps]
    cpp.append("}")
    cpp.append("")
    cpp.append("} // namespace %s" % m.cpp_ns)

    h.append("} // namespace %s::%s" % (m.cpp_ns, m.name))
    h.append("")
    h.append("namespace %s {" % m.cpp_ns)
    h.append("// Registers the module's interfaces and types, once per registries instance.")
    h.append("void register%s(soap::Registries& registries);" % m.name)
    h.append("} // namespace %s" % m.cpp_ns)

    # every type the code names is known now
    for i in m.interfaces:
        for op in i["operations"]:
            for _, t in op["params"]:
                m.type_ref(t)
    headers = sorted({"platform/soap/Registries.h", "platform/soap/Remotable.h", "platform/soap/InterfaceInfo.h"}
                     | {PLATFORM[c["base"]][1] for c in m.classes if c["base"] in PLATFORM}
                     | {hdr for hdr, _ in m.imports.values()}
                     | {PLATFORM[t][1] for t in m.used})
    h = ["// Generated from %s.bind by tools/soapgen; do not edit." % m.name, "#pragma once", ""] \
        + ['#include "%s"' % x for x in headers] + [""] + h

    os.makedirs(out_dir, exist_ok=True)
    header_path = os.path.join(out_dir, m.name + ".h")
    write_if_changed(header_path, "\n".join(h) + "\n")
    write_if_changed(os.path.join(out_dir, m.name + ".cpp"), "\n".join(cpp) + "\n")
    # every file read, for the build's dependency scan; never empty, as ninja takes an empty
    # dependency file for a missing one and would run the generator on every build
    write_if_changed(os.path.join(out_dir, m.name + ".d"),
                     "%s: %s\n" % (os.path.abspath(header_path).replace(" ", "\\ "),
                                    " ".join(os.path.abspath(d).replace(" ", "\\ ")
                                             for d in [bind_path] + m.depends)))


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
        f.flush()
        os.fsync(f.fileno())
    os.replace(tmp, path)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    try:
        module = parse(argv[1])
        if os.path.splitext(os.path.basename(argv[1]))[0] != module.name:
            raise BindError("%s: the file must be named after its module %s" % (argv[1], module.name))
        generate(module, argv[2], argv[1])
    except BindError as e:
        sys.stderr.write("soapgen: %s\n" % e)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
