"""Scene-file objects and components as the content loader reads them, and the
JSON layout the hotel's files are written in."""

import json


def r(v):
    """Rounds for tidy JSON."""
    if isinstance(v, (list, tuple)):
        return [r(x) for x in v]
    if isinstance(v, float):
        v = round(v, 3)
        if v == int(v):
            return int(v)
        return v
    return v


def node(name, position=None, components=None, children=None, rotation=None, scale=None, active=None,
         template=None, overrides=None):
    n = {}
    if template:
        n["template"] = template
    n["name"] = name
    if active is not None:
        n["active"] = active
    if position is not None and tuple(position) != (0, 0, 0):
        n["position"] = r(list(position))
    if rotation is not None and tuple(rotation) != (0, 0, 0):
        n["rotation"] = r(list(rotation))
    if scale is not None:
        n["scale"] = r(list(scale))
    if overrides:
        n["overrides"] = overrides
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def comp(type_, **fields):
    c = {"type": type_}
    if fields:
        c["fields"] = {k: r(v) for k, v in fields.items()}
    return c


def hex_color(text):
    t = text.lstrip("#")
    vals = [int(t[i:i + 2], 16) / 255 for i in range(0, len(t), 2)]
    if len(vals) == 3:
        vals.append(1.0)
    return [round(v, 3) for v in vals]


def mesh(primitive=None, model=None, material=None, color=None, offset=None, size=None, rotation=None):
    f = {}
    if model:
        f["model"] = model
    elif primitive and primitive != "Box":
        f["primitive"] = primitive
    if material:
        f["material"] = material
    if color:
        f["color"] = hex_color(color) if isinstance(color, str) else color
    if offset:
        f["offset"] = offset
    if rotation:
        f["rotation"] = rotation
    if size:
        f["size"] = size
    return comp("MeshRenderer", **f)


def label(text, offset=(0, 2, 0), icon=None, font=26, text_color=None, background=None, importance=None):
    """A WorldLabel; text None leaves it to a component that fills it (a PriceLabel).
    `importance` (Sign when None, Status, Price, Avatar) decides which label wins where two meet."""
    f = {"offset": list(offset)}
    if text is not None:
        f["text"] = text
    if icon:
        f["icon"] = icon
    if font != 26:
        f["fontSize"] = font
    if text_color:
        f["textColor"] = text_color
    if background:
        f["background"] = background
    if importance:
        f["importance"] = importance
    return comp("WorldLabel", **f)


def write_json(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(dumps(data) + "\n")


def dumps(data, indent=0):
    """JSON with one object per line where it fits, children indented."""
    pad = "  " * indent
    if isinstance(data, dict) and ("components" in data or "children" in data or "objects" in data):
        head = {k: v for k, v in data.items() if k not in ("components", "children", "objects", "overrides")}
        parts = [json.dumps(head)[1:-1]]
        text = "{" + parts[0]
        for key in ("overrides", "components"):
            if key in data:
                items = data[key]
                inner = ",\n".join(pad + "  " + json.dumps(c) for c in items)
                text += f', "{key}": [\n{inner}\n{pad}]'
        for key in ("children", "objects"):
            if key in data:
                inner = ",\n".join(pad + "  " + dumps(c, indent + 1) for c in data[key])
                text += f', "{key}": [\n{inner}\n{pad}]'
        return text + "}"
    return json.dumps(data)
