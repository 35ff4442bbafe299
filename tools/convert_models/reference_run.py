"""Runs a TensorFlow Lite graph (tflite_file.Graph) with NumPy, the way TFLite defines its
operators, in the file's own NHWC layout and in float64.

This run is written apart from the ONNX conversion on purpose: it shares no layout change, no
weight reordering and no padding rule with it, so comparing the two checks the conversion.
"""

import numpy as np

import tflite_file as T


def same_padding(size, kernel, stride):
    """TFLite's SAME padding along one axis: (before, after); the extra pixel goes after."""
    out = -(-size // stride)
    total = max((out - 1) * stride + kernel - size, 0)
    return total // 2, total - total // 2


def _pad_spatial(x, kh, kw, stride_h, stride_w, padding, value=0.0):
    if padding != T.PADDING_SAME:
        return x
    top, bottom = same_padding(x.shape[1], kh, stride_h)
    left, right = same_padding(x.shape[2], kw, stride_w)
    return np.pad(x, ((0, 0), (top, bottom), (left, right), (0, 0)), constant_values=value)


def _out_size(size, kernel, stride):
    return (size - kernel) // stride + 1


def _activation(x, kind):
    if kind == T.ACTIVATION_NONE:
        return x
    if kind == T.ACTIVATION_RELU:
        return np.maximum(x, 0)
    if kind == T.ACTIVATION_RELU6:
        return np.clip(x, 0, 6)
    raise ValueError(f"fused activation {kind} not supported")


def conv2d(x, w, b, o):
    """x [1,H,W,Cin], w [Cout,kh,kw,Cin] (TFLite's OHWI), b [Cout]."""
    _, kh, kw, _ = w.shape
    sh, sw = o["stride_h"], o["stride_w"]
    assert o["dilation_h"] == 1 and o["dilation_w"] == 1
    p = _pad_spatial(x, kh, kw, sh, sw, o["padding"])
    oh, ow = _out_size(p.shape[1], kh, sh), _out_size(p.shape[2], kw, sw)
    out = np.zeros((1, oh, ow, w.shape[0]))
    for dy in range(kh):
        for dx in range(kw):
            patch = p[:, dy:dy + sh * (oh - 1) + 1:sh, dx:dx + sw * (ow - 1) + 1:sw, :]
            out += patch @ w[:, dy, dx, :].T
    return _activation(out + b, o["activation"])


def depthwise_conv2d(x, w, b, o):
    """x [1,H,W,C], w [1,kh,kw,C*multiplier], b [C*multiplier]."""
    _, kh, kw, cout = w.shape
    assert o["depth_multiplier"] == 1 and cout == x.shape[3]
    sh, sw = o["stride_h"], o["stride_w"]
    p = _pad_spatial(x, kh, kw, sh, sw, o["padding"])
    oh, ow = _out_size(p.shape[1], kh, sh), _out_size(p.shape[2], kw, sw)
    out = np.zeros((1, oh, ow, cout))
    for dy in range(kh):
        for dx in range(kw):
            out += p[:, dy:dy + sh * (oh - 1) + 1:sh, dx:dx + sw * (ow - 1) + 1:sw, :] * w[0, dy, dx]
    return _activation(out + b, o["activation"])


def pool2d(x, o, reduce):
    kh, kw, sh, sw = o["filter_h"], o["filter_w"], o["stride_h"], o["stride_w"]
    if o["padding"] == T.PADDING_SAME:
        # Padded cells do not count: max over the real cells, mean over the real cells.
        top, bottom = same_padding(x.shape[1], kh, sh)
        left, right = same_padding(x.shape[2], kw, sw)
        assert reduce == "max" or top + bottom + left + right == 0
        x = np.pad(x, ((0, 0), (top, bottom), (left, right), (0, 0)), constant_values=-np.inf)
    oh, ow = _out_size(x.shape[1], kh, sh), _out_size(x.shape[2], kw, sw)
    cells = [x[:, dy:dy + sh * (oh - 1) + 1:sh, dx:dx + sw * (ow - 1) + 1:sw, :]
             for dy in range(kh) for dx in range(kw)]
    out = np.max(cells, axis=0) if reduce == "max" else np.mean(cells, axis=0)
    return _activation(out, o["activation"])


def resize_bilinear(x, size, o):
    """TFLite's RESIZE_BILINEAR with half-pixel centres (no corner alignment)."""
    assert o["half_pixel"] and not o["align_corners"]
    out_h, out_w = int(size[0]), int(size[1])

    def axis(out, inp):
        src = (np.arange(out) + 0.5) * (inp / out) - 0.5
        lo = np.floor(src)
        frac = src - lo
        lo_i = np.clip(lo.astype(int), 0, inp - 1)
        hi_i = np.clip(lo.astype(int) + 1, 0, inp - 1)
        return lo_i, hi_i, frac

    y0, y1, fy = axis(out_h, x.shape[1])
    x0, x1, fx = axis(out_w, x.shape[2])
    rows = x[:, y0] * (1 - fy)[None, :, None, None] + x[:, y1] * fy[None, :, None, None]
    return rows[:, :, x0] * (1 - fx)[None, None, :, None] + rows[:, :, x1] * fx[None, None, :, None]


def transpose_conv_bias(x, w, b, options):
    """MediaPipe's Convolution2DTransposeBias: w [Cout,kh,kw,Cin]; each input pixel adds its
    weighted kernel at (y*stride, x*stride); options are (padding, stride_w, stride_h) as int32
    with TfLitePadding's numbering (1 = SAME)."""
    padding, stride_w, stride_h = np.frombuffer(options, dtype="<i4")
    cout, kh, kw, _ = w.shape
    assert padding == 1 and (kh, kw) == (stride_h, stride_w), "only the non-overlapping case"
    _, h, wd, _ = x.shape
    out = np.zeros((1, h * stride_h, wd * stride_w, cout))
    for dy in range(kh):
        for dx in range(kw):
            out[:, dy::stride_h, dx::stride_w, :] = x @ w[:, dy, dx, :].T
    return out + b


def run(graph, image):
    """The graph's outputs (in graph.outputs order) for the NHWC input `image`."""
    values = {}
    for i, t in enumerate(graph.tensors):
        if t.data is not None:
            values[i] = t.data
    values[graph.inputs[0]] = np.asarray(image, dtype=np.float64)
    for op in graph.operators:
        a = [values[i] for i in op.inputs]
        f = lambda i: np.asarray(a[i], dtype=np.float64)
        o = op.options
        c = op.code
        if op.custom_code == "Convolution2DTransposeBias":
            r = transpose_conv_bias(f(0), f(1), f(2), op.custom_options)
        elif c == T.DEQUANTIZE:
            r = np.asarray(a[0], dtype=np.float32)
        elif c == T.CONV_2D:
            r = conv2d(f(0), f(1), f(2), o)
        elif c == T.DEPTHWISE_CONV_2D:
            r = depthwise_conv2d(f(0), f(1), f(2), o)
        elif c == T.MAX_POOL_2D:
            r = pool2d(f(0), o, "max")
        elif c == T.AVERAGE_POOL_2D:
            r = pool2d(f(0), o, "mean")
        elif c == T.ADD:
            r = _activation(f(0) + f(1), o["activation"])
        elif c == T.MUL:
            r = _activation(f(0) * f(1), o["activation"])
        elif c == T.PRELU:
            x = f(0)
            r = np.where(x >= 0, x, x * f(1))
        elif c == T.RELU:
            r = np.maximum(f(0), 0)
        elif c == T.LOGISTIC:
            r = 1 / (1 + np.exp(-f(0)))
        elif c == T.HARD_SWISH:
            x = f(0)
            r = x * np.clip(x + 3, 0, 6) / 6
        elif c == T.PAD:
            r = np.pad(f(0), np.asarray(a[1]).tolist())
        elif c == T.RESHAPE:
            shape = o.get("new_shape") or np.asarray(a[1]).tolist()
            r = f(0).reshape(shape)
        elif c == T.CONCATENATION:
            r = _activation(np.concatenate([np.asarray(v, np.float64) for v in a], axis=o["axis"]),
                            o["activation"])
        elif c == T.RESIZE_BILINEAR:
            r = resize_bilinear(f(0), a[1], o)
        elif c == T.MEAN:
            r = f(0).mean(axis=tuple(int(v) for v in np.asarray(a[1]).ravel()),
                          keepdims=o["keep_dims"])
        else:
            raise ValueError(f"operator {op.name} not supported")
        expected = graph.tensors[op.outputs[0]].shape
        if tuple(r.shape) != tuple(expected):
            raise ValueError(f"{op.name} gave {r.shape}, the file says {expected}")
        values[op.outputs[0]] = r
    return [values[i] for i in graph.outputs]
