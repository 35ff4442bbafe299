"""Runs an ONNX graph with NumPy, by ONNX's definitions of its operators (NCHW layout), for the
operators onnx_writer.py writes. tools/convert-models compares this run with the TFLite run of
reference_run.py before it writes a model; the C++ test then holds OpenCV's run to the same
values."""

import numpy as np
from onnx import numpy_helper


def _attributes(node):
    values = {}
    for a in node.attribute:
        if a.type == a.INT:
            values[a.name] = a.i
        elif a.type == a.FLOAT:
            values[a.name] = a.f
        elif a.type == a.INTS:
            values[a.name] = list(a.ints)
        elif a.type == a.STRING:
            values[a.name] = a.s.decode()
    return values


def _windows(x, kh, kw, strides, pads, value=0.0):
    """(dy, dx, window view [N,C,OH,OW]) for every kernel position."""
    top, left, bottom, right = pads
    x = np.pad(x, ((0, 0), (0, 0), (top, bottom), (left, right)), constant_values=value)
    sh, sw = strides
    oh = (x.shape[2] - kh) // sh + 1
    ow = (x.shape[3] - kw) // sw + 1
    for dy in range(kh):
        for dx in range(kw):
            yield dy, dx, x[:, :, dy:dy + sh * (oh - 1) + 1:sh, dx:dx + sw * (ow - 1) + 1:sw]


def conv(x, w, b, a):
    kh, kw = w.shape[2:]
    group = a.get("group", 1)
    out = 0
    for dy, dx, window in _windows(x, kh, kw, a["strides"], a.get("pads", [0] * 4)):
        if group == 1:
            out = out + np.einsum("nchw,oc->nohw", window, w[:, :, dy, dx])
        elif group == x.shape[1] and w.shape[1] == 1:
            out = out + window * w[:, 0, dy, dx][None, :, None, None]
        else:
            raise ValueError("grouped convolution other than depthwise")
    return out + b[None, :, None, None]


def conv_transpose(x, w, b, a):
    kh, kw = w.shape[2:]
    sh, sw = a["strides"]
    if (kh, kw) != (sh, sw) or any(a.get("pads", [0])):
        raise ValueError("ConvTranspose: only kernel == stride without pads")
    n, _, h, wd = x.shape
    out = np.zeros((n, w.shape[1], h * sh, wd * sw))
    for dy in range(kh):
        for dx in range(kw):
            out[:, :, dy::sh, dx::sw] = np.einsum("nchw,co->nohw", x, w[:, :, dy, dx])
    return out + b[None, :, None, None]


def pool(x, a, kind):
    kh, kw = a["kernel_shape"]
    pads = a.get("pads", [0] * 4)
    if kind == "max":
        return np.max([w for _, _, w in _windows(x, kh, kw, a["strides"], pads, -np.inf)], axis=0)
    if any(pads):
        raise ValueError("AveragePool with pads")
    return np.mean([w for _, _, w in _windows(x, kh, kw, a["strides"], pads)], axis=0)


def resize_linear_half_pixel(x, scales):
    def axis(inp, scale):
        out = int(round(inp * scale))
        src = np.clip((np.arange(out) + 0.5) / scale - 0.5, 0, inp - 1)
        lo = np.floor(src).astype(int)
        hi = np.minimum(lo + 1, inp - 1)
        return lo, hi, src - lo

    y0, y1, fy = axis(x.shape[2], scales[2])
    x0, x1, fx = axis(x.shape[3], scales[3])
    rows = x[:, :, y0] * (1 - fy)[:, None] + x[:, :, y1] * fy[:, None]
    return rows[..., x0] * (1 - fx) + rows[..., x1] * fx


def run(model, image):
    """The graph's outputs for the NCHW input `image`, in the order of model.graph.output."""
    values = {t.name: numpy_helper.to_array(t) for t in model.graph.initializer}
    values[model.graph.input[0].name] = np.asarray(image, dtype=np.float64)
    for node in model.graph.node:
        a = _attributes(node)
        i = [values[name] if name else None for name in node.input]
        op = node.op_type
        if op == "Conv":
            r = conv(i[0], i[1], i[2], a)
        elif op == "ConvTranspose":
            r = conv_transpose(i[0], i[1], i[2], a)
        elif op == "MaxPool":
            r = pool(i[0], a, "max")
        elif op == "AveragePool":
            r = pool(i[0], a, "mean")
        elif op == "GlobalAveragePool":
            r = i[0].mean(axis=(2, 3), keepdims=True)
        elif op == "Add":
            r = i[0] + i[1]
        elif op == "Mul":
            r = i[0] * i[1]
        elif op == "PRelu":
            r = np.where(i[0] >= 0, i[0], i[0] * i[1])
        elif op == "Relu":
            r = np.maximum(i[0], 0)
        elif op == "Sigmoid":
            r = 1 / (1 + np.exp(-i[0]))
        elif op == "HardSigmoid":
            r = np.clip(a["alpha"] * i[0] + a["beta"], 0, 1)
        elif op == "Pad":
            p = np.asarray(i[1]).reshape(2, -1)
            r = np.pad(i[0], list(zip(p[0], p[1])))
        elif op == "Transpose":
            r = i[0].transpose(a["perm"])
        elif op == "Reshape":
            r = i[0].reshape(np.asarray(i[1]).tolist())
        elif op == "Concat":
            r = np.concatenate(i, axis=a["axis"])
        elif op == "Resize":
            if a.get("mode") != "linear" or a.get("coordinate_transformation_mode") != "half_pixel":
                raise ValueError("Resize: only linear with half-pixel centres")
            r = resize_linear_half_pixel(i[0], np.asarray(i[2]))
        else:
            raise ValueError(f"ONNX operator {op} not supported")
        values[node.output[0]] = r
    return [values[o.name] for o in model.graph.output]
